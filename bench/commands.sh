#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times pensumo-bearbeiten and every view of pensumo-bericht on the generated
# log of 1M entries, each beside a floor or a peer in the same rounds
# (bench/commands.py says which). The peer of a month's views is Debian's
# timewarrior, installed here for measuring alone. $1 is the build folder, $2
# the number of rounds; `monat` as $3 runs a month's views alone.
set -euo pipefail
build=$(realpath "${1:-build}")
rounds=${2:-7}
if ! command -v timew >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y --no-install-recommends timewarrior
    else
        sudo apt-get install -y --no-install-recommends timewarrior
    fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/commands.py" "$build" "$rounds" "$work" ${3:+"$3"}
