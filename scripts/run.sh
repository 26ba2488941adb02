#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building Pensumo needs, through sudo unless run as root,
# builds the programs into build/ (every one that `cmake --install build`
# installs, with the manual pages where help2man is there; not the tests,
# benchmarks or package, so neither libfiu nor help2man is needed) and starts
# pensumo in the current folder, where it keeps its log. Only the installing
# runs as root; building and the program run as whoever called the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DBUILD_TESTING=OFF -DPENSUMO_PACKAGE=OFF >/dev/null
cmake --build "$root/build"
exec "$root/build/src/pensumo"
