#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the window with a few sample entries under Xvfb, once at scale 1 into
# docs/screenshot.png and once at scale 2 (QT_SCALE_FACTOR=2 on a screen twice
# the size) into docs/screenshot-2x.png. Other file names may be given as $1
# and $2, a build folder other than build/ as $3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out_1x=$(realpath -m "${1:-$root/docs/screenshot.png}")
out_2x=$(realpath -m "${2:-$root/docs/screenshot-2x.png}")
build=$(realpath -m "${3:-$root/build}")
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
today=$(date +%F)
cat > "$work/tasks_log.tmp" <<LOG
$today|08:02:11|09:14:40|1:12:29|E-Mails und Tagesplanung|No Image|Stopped
$today|09:15:02|10:02:44|0:47:42|Angebot schreiben für Müller & Söhne|No Image|Stopped
$today|10:05:10|11:30:00|1:24:50|Rückruf Lieferant, Preise prüfen|No Image|Stopped
$today|11:31:05|||Übersetzung der Bedienungsanleitung|No Image|Running
LOG
cd "$work"

# $1 scale factor, $2 output file
shoot() {
    QT_SCALE_FACTOR=$1 xvfb-run -a -s "-screen 0 $((1200 * $1))x$((700 * $1))x24" bash -c '
      "$0" & app=$!
      for _ in $(seq 50); do
        xwininfo -root -tree | grep -q "\"Pensumo\"" && break
        sleep 0.2
      done
      sleep 1
      import -window root "$1"
      kill $app' "$build/src/pensumo" "$2"
    echo "Bildschirmfoto: $2"
}

shoot 1 "$out_1x"
shoot 2 "$out_2x"
