#!/usr/bin/env bash
# Installs what is missing, builds Pensumo and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/install-deps.sh"
bash "$here/build.sh"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$here/../build" --output-on-failure -j2
