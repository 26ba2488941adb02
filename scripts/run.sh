#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building Pensumo needs, through sudo unless run as root,
# builds the program alone (not the tests, benchmarks or manual pages, so
# neither libfiu nor help2man is needed) into build/ and starts it in the
# current folder, where it keeps its log. Only the installing runs as root;
# building and the program run as whoever called the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DBUILD_TESTING=OFF -DPENSUMO_PACKAGE=OFF >/dev/null
cmake --build "$root/build" --target pensumo
exec "$root/build/src/pensumo"
