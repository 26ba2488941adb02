#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Launch to mapped window and peak memory of pensumo (A) against a bare Qt
# window (B) and a bare one with one label (C), under Xvfb, in turn A B C, for
# an empty log and logs of 10k, 100k and 1M entries. Prints medians and
# ratios; the time targets hold for A/C, as any window with text pays for
# fonts, and so do those for settling (A fertig against C fertig) and for
# memory (A's peak over C's, started on the same log folder). With a
# third argument, the pensumo of that build folder (V, an earlier version)
# runs in the same rounds, so before and now come from one run.
# Usage: bench/launch.sh BUILD_FOLDER [ROUNDS] [EARLIER_BUILD_FOLDER]
set -euo pipefail
build=$(realpath "$1")
pairs=${2:-9}
earlier=${3:+$(realpath "$3")/src/pensumo}
if [ -z "${PENSUMO_UNDER_XVFB:-}" ]; then
  PENSUMO_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
unset QT_QPA_PLATFORM

pensumo=$build/src/pensumo
bare=$build/bench/bare_window
watch=$build/bench/launch_watch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

sizes=(0 10000 100000 1000000)
for entries in "${sizes[@]}"; do
  "$build/bench/generate_log" "$entries" "$work/log_$entries"
done

# One launch in a fresh working folder holding the log; prints "ms KiB".
launch() {
  local entries=$1 folder
  shift
  folder=$(mktemp -d "$work/run.XXXXXX")
  cp "$work/log_$entries" "$folder/tasks_log.tmp"
  (cd "$folder" && "$watch" "$@")
  rm -rf "$folder"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

label() {
  case $1 in
    0) echo "leer" ;;
    1000000) echo "1M" ;;
    *) echo "$(($1 / 1000))k" ;;
  esac
}

# Loads both programs and their libraries into the page cache.
launch 0 "$pensumo" >/dev/null
launch 0 "$bare" >/dev/null
launch 0 "$bare" --label >/dev/null
[ -z "$earlier" ] || launch 0 "$earlier" >/dev/null

# Targets for A/C: the window beside a bare one that also shows text.
declare -A time_target=([0]=1.10 [100000]=1.25 [1000000]=2.5)
# MiB of A's peak over C's.
declare -A memory_target=([100000]=16 [1000000]=130)
# Targets for settling, A fertig against C fertig.
declare -A settle_target=([100000]=1.25 [1000000]=1.6)
empty_rss=

echo "Start bis sichtbares Fenster unter Xvfb, Median aus $pairs Durchgängen"
echo "A = pensumo, B = leeres Qt-Fenster, C = leeres Qt-Fenster mit einer Textzeile${earlier:+, V = $earlier}"
# printf pads by bytes: each "ü" takes one place more.
printf '%-6s %8s %8s %8s %8s %8s %8s %8s %9s %9s %8s %8s %8s %8s %8s %8s %13s %10s %8s %10s %13s\n' \
  Log "A ms" "B ms" "C ms" "A/B" "A/C" Ziel "V/C" "A fertig" "C fertig" "A/C f." Ziel "V/C f." \
  "A MiB" "B MiB" "C MiB" "A über leer" "A über C" Ziel "V über C" "V über leer"
empty_earlier_rss=
for entries in "${sizes[@]}"; do
  : >"$work/a" && : >"$work/b" && : >"$work/c" && : >"$work/v"
  for _ in $(seq "$pairs"); do
    launch "$entries" "$pensumo" >>"$work/a"
    launch "$entries" "$bare" >>"$work/b"
    launch "$entries" "$bare" --label >>"$work/c"
    [ -z "$earlier" ] || launch "$entries" "$earlier" >>"$work/v"
  done
  a_ms=$(cut -d' ' -f1 "$work/a" | median)
  b_ms=$(cut -d' ' -f1 "$work/b" | median)
  c_ms=$(cut -d' ' -f1 "$work/c" | median)
  a_kib=$(cut -d' ' -f2 "$work/a" | median)
  a_done=$(cut -d' ' -f3 "$work/a" | median)
  c_done=$(cut -d' ' -f3 "$work/c" | median)
  b_kib=$(cut -d' ' -f2 "$work/b" | median)
  c_kib=$(cut -d' ' -f2 "$work/c" | median)
  v_ms= && v_kib= && v_done=
  if [ -n "$earlier" ]; then
    v_ms=$(cut -d' ' -f1 "$work/v" | median)
    v_kib=$(cut -d' ' -f2 "$work/v" | median)
    v_done=$(cut -d' ' -f3 "$work/v" | median)
  fi
  [ -n "$empty_rss" ] || empty_rss=$a_kib
  [ -n "$empty_earlier_rss" ] || empty_earlier_rss=$v_kib
  awk -v label="$(label "$entries")" -v a_ms="$a_ms" -v b_ms="$b_ms" -v c_ms="$c_ms" -v a_kib="$a_kib" \
    -v b_kib="$b_kib" -v c_kib="$c_kib" -v empty="$empty_rss" -v time_target="${time_target[$entries]:-}" \
    -v memory_target="${memory_target[$entries]:-}" -v v_ms="$v_ms" -v v_kib="$v_kib" \
    -v empty_earlier="$empty_earlier_rss" -v a_done="$a_done" -v c_done="$c_done" \
    -v v_done="$v_done" -v settle_target="${settle_target[$entries]:-}" 'BEGIN {
      ratio = a_ms / c_ms
      over = (a_kib - empty) / 1024
      over_text = (a_kib - c_kib) / 1024
      time_goal = time_target == "" ? "-" : sprintf("%s%s", time_target, ratio <= time_target ? "" : "!")
      memory_goal = memory_target == "" ? "-" : sprintf("%s%s", memory_target, over_text <= memory_target ? "" : "!")
      earlier_ratio = v_ms == "" ? "-" : sprintf("%.2f", v_ms / c_ms)
      settled = a_done / c_done
      settle_goal = settle_target == "" ? "-" : sprintf("%s%s", settle_target, settled <= settle_target ? "" : "!")
      earlier_settled = v_done == "" ? "-" : sprintf("%.2f", v_done / c_done)
      earlier_over = v_kib == "" ? "-" : sprintf("%.1f", (v_kib - empty_earlier) / 1024)
      earlier_over_text = v_kib == "" ? "-" : sprintf("%.1f", (v_kib - c_kib) / 1024)
      printf "%-6s %8.1f %8.1f %8.1f %8.2f %8.2f %8s %8s %9.1f %9.1f %8.2f %8s %8s %8.1f %8.1f %8.1f %12.1f %9.1f %8s %9s %12s\n",
        label, a_ms, b_ms, c_ms, a_ms / b_ms, ratio, time_goal, earlier_ratio, a_done, c_done,
        settled, settle_goal, earlier_settled, a_kib / 1024, b_kib / 1024, c_kib / 1024, over,
        over_text, memory_goal, earlier_over_text, earlier_over
    }'
done
echo "Ziel: höchstens dieses Verhältnis bzw. so viele MiB; ! = verfehlt."
echo "A fertig: ms bis zur letzten Arbeit von pensumo nach dem Zeigen, alle Einträge in der Tabelle"
echo "(auf die Millisekunde genau, an der Prozessoruhr des Kernels gemessen); C fertig ebenso für C,"
echo "A/C f. und V/C f. ihre Verhältnisse."
echo "Speicher: höchster belegter Arbeitsspeicher (max RSS), bis pensumo danach zur Ruhe kommt;"
echo "A über leer und V über leer: über dem eigenen Speicher mit leerem Log; A über C und V über C:"
echo "über C mit demselben Log."
