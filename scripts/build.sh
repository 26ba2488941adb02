#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Pensumo with its tests and package into build/ (or the
# folder given as $1); further arguments go to cmake. Tests and package are
# named, as scripts/run.sh may have left them off in the same folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=ON -DPENSUMO_PACKAGE=ON "$@" >/dev/null
cmake --build "$build"
