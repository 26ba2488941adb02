#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the sheet "Woche" of the README's example week, as LibreOffice Calc
# prints it under a German locale, into docs/woche.png (or $1), from the build
# in build/ (or $2). Installs what it needs with scripts/install-deps.sh and
# makes the German locale when it is missing; CI does not run it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/woche.png}")
build=$(realpath -m "${2:-$root/build}")
bash "$root/scripts/install-deps.sh" picture
if ! locale -a | grep -qi '^de_DE.utf8$'; then
  sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  locale-gen
fi
[ -x "$build/src/pensumo-bericht" ] || bash "$root/scripts/build.sh" "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/tasks_log.tmp" <<'LOG'
2026-12-14|08:02:11|09:14:40|1:12:29|E-Mails und Tagesplanung|No Image|Stopped
2026-12-14|09:15:02|10:02:44|0:47:42|Angebot Müller|No Image|Stopped
2026-12-14|10:05:10|11:30:00|1:24:50|Rückruf Lieferant, Preise prüfen|No Image|Stopped
2026-12-14|22:40:00|00:25:30|1:45:30|Angebot Müller|No Image|Stopped
2026-12-15|08:00:05|08:31:00|0:30:55|E-Mails und Tagesplanung|No Image|Stopped
2026-12-15|08:31:10|11:02:00|2:30:50|Angebot Müller|No Image|Stopped
LOG
"$build/src/pensumo-bericht" --keine-einstellungen --datei "$work/tasks_log.tmp" \
  --von 2026-12-14 --bis 2026-12-20 --xlsx "$work/woche.xlsx"
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 HOME=$work
soffice --headless --convert-to pdf --outdir "$work" "$work/woche.xlsx" >/dev/null
# The page that shows the week's grid, by a day's heading: every page's
# header names the range, and so the week.
pages=$(pdfinfo "$work/woche.pdf" | sed -n 's/^Pages: *//p')
for page in $(seq "$pages"); do
  if pdftotext -f "$page" -l "$page" "$work/woche.pdf" - | grep -q "Mo 14.12."; then
    pdftoppm -f "$page" -l "$page" -r 110 -png -singlefile "$work/woche.pdf" "$work/woche"
    # Without the page's footer, whose number would stretch the picture.
    convert "$work/woche.png" -gravity South -chop 0x15% -trim -bordercolor white -border 16 \
      "$out"
    echo "Bild: $out"
    exit 0
  fi
done
echo "Keine Seite zeigt das Blatt Woche" >&2
exit 1
