#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times pensumo-bericht on the benchmark's generated log of 1M entries, 186k of
# them from 2000 on: per text, which has a target, and per day; then the grid
# and the workbook, over the 186k and over the whole log; then each view of the
# whole log as a bill: texts left out, rounded per text and day, with amounts,
# and the same bill over a log of 100k entries, which a view linear in the log
# takes a tenth of the time for; last, the workbook of that bill in turns with
# libxlsxwriter alone writing a million rows, the least a workbook of the log's
# entries can take, and as many rows as that workbook holds.
# $1 is the build folder, $2 the number of runs per view. The log is read once
# before, so every run finds it in the page cache.
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The figures are the report's own, not those of whoever runs it: no settings.
export XDG_CONFIG_HOME=$work

"$build/bench/generate_log" 1000000 "$work/tasks_log.tmp"
"$build/bench/generate_log" 100000 "$work/log_100k"
cat "$work/tasks_log.tmp" "$work/log_100k" >/dev/null
log=$work/tasks_log.tmp

# $@: the report's options, over $log. Prints the median, the range and the
# peak memory.
measure() {
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%e %M" -o "$work/time" \
            "$build/src/pensumo-bericht" --datei "$log" "$@" >/dev/null 2>&1
        cat "$work/time"
    done | sort -n | awk -v label="$*" '
        { seconds[NR] = $1; kib[NR] = $2 }
        END {
            middle = int((NR + 1) / 2)
            printf "pensumo-bericht %s: %.2f s (%.2f–%.2f s over %d runs), peak memory %.0f MiB\n",
                   label, seconds[middle], seconds[1], seconds[NR], NR, kib[middle] / 1024
        }'
}

echo "Bericht über $(wc -l < "$work/tasks_log.tmp") Einträge ($(du -m "$work/tasks_log.tmp" | cut -f1) MiB):"
measure --nach-text --von 2000-01-01
measure --von 2000-01-01
measure --raster --von 2000-01-01
measure --raster --von 1800-01-01
measure --raster --csv --von 1800-01-01
measure --xlsx "$work/bericht.xlsx" --von 2000-01-01
measure --xlsx "$work/bericht.xlsx" --von 1800-01-01
echo "Arbeitsmappe über das ganze Protokoll: $(du -m "$work/bericht.xlsx" | cut -f1) MiB"

bill=(--von 1800-01-01 --ohne 'tages*' --ohne 'büromaterial bestellen' --runden 15
      --runden-je text-und-tag --satz 85,50)
bill_views() {
    measure --nach-text "${bill[@]}"
    measure --nach-gruppe "${bill[@]}"
    measure --raster "${bill[@]}"
    measure --raster --nach-gruppe "${bill[@]}"
    measure "${bill[@]}"
    measure --csv "${bill[@]}"
}
echo "Als Abrechnung (${bill[*]}):"
bill_views
echo "Dieselbe Abrechnung über $(wc -l < "$work/log_100k") Einträge:"
log=$work/log_100k bill_views

# The rows of every sheet of the bill's workbook: the entries left in, the
# weeks' rows and the sums.
"$build/src/pensumo-bericht" --datei "$work/tasks_log.tmp" --xlsx "$work/bericht.xlsx" \
    "${bill[@]}" >/dev/null 2>&1
rows=$(/usr/bin/python3 - "$work/bericht.xlsx" <<'COUNT'
import sys, zipfile
book = zipfile.ZipFile(sys.argv[1])
print(sum(book.read(name).count(b"<row ") for name in book.namelist()
          if name.startswith("xl/worksheets/")))
COUNT
)

# In turns, so that all see the same machine; the ratios of their medians,
# against a million rows, one an entry of the log, and against as many rows
# as the bill's workbook holds.
for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e" -o "$work/time" "$build/src/pensumo-bericht" \
        --datei "$work/tasks_log.tmp" --xlsx "$work/bericht.xlsx" "${bill[@]}" >/dev/null 2>&1
    report=$(cat "$work/time")
    /usr/bin/time -f "%e" -o "$work/time" "$build/bench/bare_workbook" 1000000 "$work/bare.xlsx"
    million=$(cat "$work/time")
    /usr/bin/time -f "%e" -o "$work/time" "$build/bench/bare_workbook" "$rows" "$work/bare.xlsx"
    echo "$report $million $(cat "$work/time")"
done >"$work/turns"
median() { cut -d' ' -f"$1" "$work/turns" | sort -n | awk '{ s[NR] = $1 } END { print s[int((NR + 1) / 2)] }'; }
awk -v report="$(median 1)" -v million="$(median 2)" -v same="$(median 3)" -v rows="$rows" \
    -v runs="$runs" 'BEGIN {
    printf "Arbeitsmappe der Abrechnung (%d Zeilen) %.2f s; libxlsxwriter allein, 1000000 Zeilen: %.2f s, %.2f×; %d Zeilen: %.2f s, %.2f× (Mediane über %d Runden im Wechsel)\n",
           rows, report, million, report / million, rows, same, report / same, runs }'
