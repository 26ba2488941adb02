#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reproduces the performance figures of docs/performance.md: load, save, Start
# and Stop against a raw write + fsync, then launch time and peak memory
# against a bare Qt window under Xvfb, the report's time on the largest log,
# and the editor's and every view's time against a floor or a peer. $1 is
# the number of launch rounds per log size; $2, a build folder of an earlier
# version, runs in the same rounds for comparison.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DPENSUMO_BENCHMARKS=ON
"$root/build/bench/pensumo_bench"
echo
bash "$root/bench/launch.sh" "$root/build" "${1:-21}" ${2:+"$2"}
echo
bash "$root/bench/report.sh" "$root/build"
echo
bash "$root/bench/commands.sh" "$root/build"
