#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks that the programs, the
# menu entry and its launcher, the metainfo, icons, manual pages, changelog and
# copyright file land where desktops and Debian look for them and pass their
# validators; that the menu entry starts Pensumo in a folder of its own, where
# pensumo-bericht finds the log, or shows in a dialog why it cannot, and
# pensumo-bearbeiten stops its running entry; that a report action keeps a
# workbook changed since beside the new one, notes where the workbook is when
# no program opens it and follows the report's settings, and that the
# action for last month's timesheets writes one per group; that its
# window has the class the menu entry names under X and ends the start-up
# notification, and maps natively under Wayland with the application's id;
# and that the Debian package passes lintian without an error or a warning,
# and, when the build has Debian's hardened flags ($3 ON), without a note.
set -euo pipefail
build=$1
app_id=$2
debian_flags=${3:-OFF}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=share/applications/$app_id.desktop
programs=(
  bin/pensumo
  bin/pensumo-bericht
  bin/pensumo-bearbeiten
  libexec/pensumo/pensumo-menu
  libexec/pensumo/pensumo-menu-bericht
  libexec/pensumo/pensumo-menu-fehler
)
expected=(
  "${programs[@]}"
  "$desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  "share/man/man1/pensumo.1.gz"
  "share/man/man1/pensumo-bericht.1.gz"
  "share/man/man1/pensumo-bearbeiten.1.gz"
  "share/doc/pensumo/copyright"
  "share/doc/pensumo/changelog.gz"
)
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "fehlt nach der Installation: $file"
done
# The renderings the window uses, beside the SVG; each as large as its folder says.
for size in 16 22 24 32 48 64 128; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
  [ -f "$icon" ] || fail "fehlt nach der Installation: ${icon#"$prefix/"}"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r -a header <<< "$(od -An -tu1 -j16 -N8 "$icon")"
  width=$(((header[0] << 24) + (header[1] << 16) + (header[2] << 8) + header[3]))
  height=$(((header[4] << 24) + (header[5] << 16) + (header[6] << 8) + header[7]))
  [ "${width}x$height" = "${size}x$size" ] || fail "${size}x$size-Symbol ist ${width}x$height groß"
done
for program in "${programs[@]}"; do
  [ -x "$prefix/$program" ] || fail "$program ist nicht ausführbar"
  # They link only the system's libraries, found without a search path of
  # their own; one beside them would come first.
  if readelf -d "$prefix/$program" | grep -qE '\((RPATH|RUNPATH)\)'; then
    fail "$program nennt einen eigenen Suchpfad für Bibliotheken"
  fi
done

desktop-file-validate "$prefix/$desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"

# The menu entry's command as a desktop runs it, or with $2 that of the action
# so named: the string's escapes first, then the quoting, whose rules inside
# double quotes are the shell's.
menu_command() {
  local value group="Desktop Entry"
  [ -z "${2:-}" ] || group="Desktop Action $2"
  value=$(sed -n "/^\[$group\]\$/,/^\[/s/^Exec=//p" "$1")
  value=${value//\\\\/\\}
  value=${value//%%/%}
  eval "menu_command=($value)"
}

# $1 the home folder, $2 XDG_DATA_HOME or "-" for none; runs the menu entry of
# the installed tree at $prefix with a stand-in for pensumo that notes its
# working folder and the folder's mode.
start_from_menu() {
  local -a variables=(HOME="$1" PATH=/usr/bin:/bin)
  [ "$2" = - ] || variables+=(XDG_DATA_HOME="$2")
  menu_command "$prefix/$desktop"
  (cd "$1" && env -i "${variables[@]}" "${menu_command[@]}")
}

mv "$prefix/bin/pensumo" "$work/pensumo"
printf '#!/bin/sh\n{ pwd -P; stat -c %%a .; } > "$HOME/../started-in"\n' > "$prefix/bin/pensumo"
chmod +x "$prefix/bin/pensumo"
check_menu_start() { # $1 case, $2 XDG_DATA_HOME or -, $3 the folder expected below the case
  local home=$work/$1/home
  mkdir -p "$home"
  start_from_menu "$home" "$2"
  local expected_folder
  expected_folder=$(realpath -m "$work/$1/$3")
  [ "$(sed -n 1p "$work/$1/started-in")" = "$expected_folder" ] ||
    fail "$1: Pensumo startete in $(sed -n 1p "$work/$1/started-in") statt in $expected_folder"
  [ "$(sed -n 2p "$work/$1/started-in")" = 700 ] || fail "$1: der Ordner ist nicht nur für die Person"
}
check_menu_start default - home/.local/share/pensumo
check_menu_start xdg "$work/xdg/daten" daten/pensumo
check_menu_start relative-xdg daten home/.local/share/pensumo
[ "$(ls -A "$work/default/home")" = .local ] ||
  fail "Im Home-Ordner liegt mehr als .local: $(ls -A "$work/default/home")"

# Started from the menu without HOME, the launcher shows why in a dialog on
# the display, and makes nothing.
mkdir "$work/no-home"
menu_command "$prefix/$desktop"
title=$(cd "$work/no-home" && xvfb-run -a bash -c '
  env -i DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" PATH=/usr/bin:/bin "$@" 2>/dev/null &
  for _ in $(seq 100); do
    xwininfo -root -tree | grep -o "\"Fehler[^\"]*\"" && break
    sleep 0.1
  done
  kill $!' menu "${menu_command[@]}")
[ "$title" = '"Fehler — Pensumo"' ] || fail "Ohne HOME zeigt das Menü keinen Fehler, sondern „$title“"
[ -z "$(ls -A "$work/no-home")" ] || fail "Ohne HOME entstand: $(ls -A "$work/no-home")"

# An install prefix with a space, "$" and "%" in it keeps both paths whole.
odd_prefix=$work/'Ein Präfix mit $HOME & 100%'
cmake --install "$build" --prefix "$odd_prefix" >/dev/null
desktop-file-validate "$odd_prefix/$desktop"
menu_command "$odd_prefix/$desktop"
[ ${#menu_command[@]} = 2 ] &&
  [ "${menu_command[0]}" = "$odd_prefix/libexec/pensumo/pensumo-menu" ] &&
  [ "${menu_command[1]}" = "$odd_prefix/bin/pensumo" ] ||
  fail "Exec ergibt „${menu_command[*]}“"

# The real program, started from the menu in an empty home folder, keeps its
# lock and pictures in its own folder and leaves the home folder alone.
mv "$work/pensumo" "$prefix/bin/pensumo"
home=$work/real/home
folder=$home/.local/share/pensumo
mkdir -p "$home"
menu_command "$prefix/$desktop"
(cd "$home" && exec env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=0 "${menu_command[@]}") &
program=$!
for _ in $(seq 100); do
  [ -d "$folder/task_images" ] && [ -e "$folder/tasks_log.tmp.lock" ] && break
  sleep 0.1
done
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[ -d "$folder/task_images" ] || fail "Pensumo hat task_images nicht in $folder angelegt"
[ "$(ls -A "$home")" = .local ] || fail "Im Home-Ordner liegt mehr als .local: $(ls -A "$home")"

# Under X the window has the class the menu entry names, by which docks tell
# its windows, and showing it ends the start-up notification the desktop began
# for the menu entry: a message on the root window, whose words xev leaves out.
grep -qx StartupNotify=true "$prefix/$desktop" || fail "Der Menüeintrag meldet den Start nicht"
entry_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/$desktop")
window_class=$(cd "$home" && xvfb-run -a bash -c '
  stdbuf -oL xev -root -event property > "$0" & watcher=$!
  # The window may end the notification at once: xev must listen first,
  # which it shows by reporting a property set after its start.
  for _ in $(seq 100); do
    xprop -root -f PENSUMO_TEST_BEREIT 8s -set PENSUMO_TEST_BEREIT ja
    grep -q PENSUMO_TEST_BEREIT "$0" && break
    sleep 0.1
  done
  env -i DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" HOME="$1" PATH=/usr/bin:/bin \
    DESKTOP_STARTUP_ID=pensumo-test_TIME0 ASAN_OPTIONS=detect_leaks=0 "${@:2}" 2>/dev/null &
  program=$!
  for _ in $(seq 100); do
    window=$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"Pensumo\".*/\1/p")
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -z "$window" ] || xprop -id "$window" WM_CLASS | sed -n "s/.*= \".*\", \"\(.*\)\"$/\1/p"
  for _ in $(seq 50); do
    grep -q _NET_STARTUP_INFO "$0" && break
    sleep 0.1
  done
  kill $program $watcher' "$work/startup-info" "$home" "${menu_command[@]}")
[ -n "$window_class" ] || fail "Unter X erschien kein Fenster „Pensumo“"
[ "$window_class" = "$entry_class" ] ||
  fail "Das Fenster hat die Klasse „$window_class“, der Menüeintrag nennt „$entry_class“"
grep -q _NET_STARTUP_INFO_BEGIN "$work/startup-info" ||
  fail "Das Fenster beendet die Startmeldung des Desktops nicht"

# The app ids of the toplevel windows that a client's WAYLAND_DEBUG log shows
# mapped: a buffer attached to the window's surface and committed after the
# compositor's first configure.
mapped_app_ids() {
  local line window toplevel
  local -A xdg_surface_of=() wl_surface_of=() app_id=() configured=() attached=() mapped=()
  local get_xdg_surface='-> xdg_wm_base@[0-9]+\.get_xdg_surface\(new id xdg_surface@([0-9]+), wl_surface@([0-9]+)\)'
  local get_toplevel='-> xdg_surface@([0-9]+)\.get_toplevel\(new id xdg_toplevel@([0-9]+)\)'
  local set_app_id='-> xdg_toplevel@([0-9]+)\.set_app_id\("([^"]*)"\)'
  local ack_configure='-> xdg_surface@([0-9]+)\.ack_configure\('
  local attach='-> wl_surface@([0-9]+)\.attach\(wl_buffer@'
  local commit='-> wl_surface@([0-9]+)\.commit\(\)'
  while IFS= read -r line; do
    if [[ $line =~ $get_xdg_surface ]]; then
      wl_surface_of[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    elif [[ $line =~ $get_toplevel ]]; then
      xdg_surface_of[${BASH_REMATCH[2]}]=${BASH_REMATCH[1]}
    elif [[ $line =~ $set_app_id ]]; then
      app_id[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    elif [[ $line =~ $ack_configure ]]; then
      configured[${wl_surface_of[${BASH_REMATCH[1]}]:-none}]=1
    elif [[ $line =~ $attach ]] && [ -n "${configured[${BASH_REMATCH[1]}]:-}" ]; then
      attached[${BASH_REMATCH[1]}]=1
    elif [[ $line =~ $commit ]] && [ -n "${attached[${BASH_REMATCH[1]}]:-}" ]; then
      mapped[${BASH_REMATCH[1]}]=1
    fi
  done
  for toplevel in "${!app_id[@]}"; do
    window=${wl_surface_of[${xdg_surface_of[$toplevel]:-none}]:-none}
    [ -z "${mapped[$window]:-}" ] || echo "${app_id[$toplevel]}"
  done
}

# Under Wayland, in a headless compositor and with no X to fall back to, the
# window maps natively with the application's id, by which the desktop finds
# the menu entry and its icon.
runtime=$work/runtime
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --shell=kiosk-shell.so \
  --socket=pensumo-test --no-config --idle-time=0 >"$work/weston-log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
  [ -S "$runtime/pensumo-test" ] && break
  sleep 0.1
done
[ -S "$runtime/pensumo-test" ] || fail "weston startete nicht: $(cat "$work/weston-log")"
(cd "$home" && exec env -i HOME="$home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
  WAYLAND_DISPLAY=pensumo-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
  ASAN_OPTIONS=detect_leaks=0 "${menu_command[@]}" 2>"$work/wayland-log") &
program=$!
for _ in $(seq 100); do
  [ -z "$(mapped_app_ids < "$work/wayland-log")" ] && kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill "$program" "$compositor" 2>/dev/null || true
wait "$program" "$compositor" 2>/dev/null || true
wayland_ids=$(mapped_app_ids < "$work/wayland-log")
[ "$wayland_ids" = "$app_id" ] ||
  fail "Unter Wayland erschien statt eines Fensters mit der App-ID $app_id: „$wayland_ids“" \
    "$(grep -v ' -> \|^\[' "$work/wayland-log" | tail -5)"

# pensumo-bericht, started in another empty folder, reads the menu's log.
printf '2026-12-14|08:00:00|09:30:00|1:30:00|Angebot Müller|No Image|Stopped\n' \
  > "$folder/tasks_log.tmp"
mkdir "$work/empty"
report=$(cd "$work/empty" && env -i HOME="$home" PATH=/usr/bin:/bin \
  "$prefix/bin/pensumo-bericht" --von=2026-12-14 --nach-text 2> "$work/report-err")
grep -qF "1:30:00         1  Angebot Müller" <<< "$report" || fail "Bericht: $report"
grep -qxF "pensumo-bericht: Protokoll: $folder/tasks_log.tmp" "$work/report-err" ||
  fail "Bericht nennt nicht das Protokoll des Menüs: $(cat "$work/report-err")"

# pensumo-bearbeiten, from the same folder, stops the menu log's running entry.
printf '2026-12-14|10:00:00|||Rückruf|No Image|Running\n' >> "$folder/tasks_log.tmp"
(cd "$work/empty" && env -i HOME="$home" PATH=/usr/bin:/bin \
  "$prefix/bin/pensumo-bearbeiten" --beenden-um=10:45 > "$work/edit-out" 2>&1) ||
  fail "pensumo-bearbeiten: $(cat "$work/edit-out")"
grep -qxF '2026-12-14|10:00:00|10:45:00|0:45:00|Rückruf|No Image|Stopped' "$folder/tasks_log.tmp" ||
  fail "pensumo-bearbeiten beendete den Eintrag nicht: $(cat "$folder/tasks_log.tmp")"

# This month's report from the menu, in the same home folder without a
# documents folder: the workbook lands in the home folder's Pensumo-Berichte
# and goes to the desktop's opener, here a stand-in that notes it.
mkdir "$work/opener"
printf '#!/bin/sh\necho "$1" > "%s/opened"\n' "$work" > "$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"
menu_command "$prefix/$desktop" bericht-monat
(cd "$home" && env -i HOME="$home" PATH="$work/opener:/usr/bin:/bin" ASAN_OPTIONS=detect_leaks=0 \
  "${menu_command[@]}")
workbook=$home/Pensumo-Berichte/Pensumo-$(date +%Y-%m).xlsx
[ -f "$workbook" ] || fail "Die Menüaktion schrieb keine Arbeitsmappe: $(ls -R "$home")"
[ "$(cat "$work/opened")" = "$workbook" ] || fail "Geöffnet wurde „$(cat "$work/opened")“"

# A workbook changed since the action wrote it stays as it is: the next report
# goes beside it under a new name and is opened, and a note names it; without
# a display the note is the line on standard error, and the action ends well.
printf 'meine Notizen' >> "$workbook"
cp "$workbook" "$work/changed.xlsx"
(cd "$home" && env -i HOME="$home" PATH="$work/opener:/usr/bin:/bin" ASAN_OPTIONS=detect_leaks=0 \
  "${menu_command[@]}" 2> "$work/kept-err") ||
  fail "Neben einer geänderten Arbeitsmappe endete die Menüaktion mit $?: $(cat "$work/kept-err")"
second="${workbook%.xlsx} (2).xlsx"
cmp -s "$workbook" "$work/changed.xlsx" || fail "Die geänderte Arbeitsmappe wurde überschrieben"
[ -f "$second" ] ||
  fail "Neben der geänderten Arbeitsmappe entstand keine neue: $(ls "$home/Pensumo-Berichte")"
[ "$(cat "$work/opened")" = "$second" ] || fail "Geöffnet wurde „$(cat "$work/opened")“"
grep -qF "der neue Bericht liegt in „$second“." "$work/kept-err" ||
  fail "Kein Hinweis auf die neue Arbeitsmappe: $(cat "$work/kept-err")"

# With no program for .xlsx, the opener's English lines go to standard error
# and a note, no error, says where the workbook is. Its text is read from the
# arguments of the process that owns the note's window, as the dialog got it.
mkdir "$work/no-program"
cat > "$work/no-program/xdg-open" << 'EOF'
#!/bin/sh
echo "xdg-open: no method available for opening '$1'"
echo "xdg-mime: no application is registered for this type" >&2
exit 3
EOF
chmod +x "$work/no-program/xdg-open"
shown=$(cd "$home" && xvfb-run -a bash -c '
  env -i DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" HOME="$1" PATH="$2:/usr/bin:/bin" \
    ASAN_OPTIONS=detect_leaks=0 "${@:3}" 2> "$0" &
  for _ in $(seq 100); do
    window=$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"Hinweis.*/\1/p")
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -n "$window" ]; then
    xwininfo -root -tree | grep -o "\"Hinweis[^\"]*\""
    pid=$(xprop -id "$window" _NET_WM_PID | sed "s/.* = //")
    tr "\0" "\n" < "/proc/$pid/cmdline" | tail -n +3
  fi
  kill $!' "$work/no-program-err" "$home" "$work/no-program" "${menu_command[@]}")
[ "$(sed -n 1p <<< "$shown")" = '"Hinweis — Pensumo"' ] ||
  fail "Ohne Programm für .xlsx zeigt das Menü keinen Hinweis, sondern „$shown“"
note="Die Arbeitsmappe „$second“ ist geschrieben, aber es gibt kein Programm, das .xlsx öffnet."
note+=" Sie liegt im Ordner „$home/Pensumo-Berichte“."
[ "$(sed -n 2p <<< "$shown")" = "$note" ] || fail "Der Hinweis beginnt mit „$(sed -n 2p <<< "$shown")“"
! grep -q "xdg-" <<< "$shown" || fail "Der Hinweis zeigt, was xdg-open schrieb: $shown"
grep -qF "xdg-open: no method" "$work/no-program-err" &&
  grep -qF "xdg-mime: no application" "$work/no-program-err" ||
  fail "Was xdg-open schrieb, fehlt in der Standardfehlerausgabe: $(cat "$work/no-program-err")"
[ ! -e "${workbook%.xlsx} (3).xlsx" ] || fail "Die unveränderte zweite Arbeitsmappe wurde nicht ersetzt"

# A menu action with settings in ~/.config/pensumo/bericht.conf: the
# workbook's totals are those of the settings, and the file the report names
# on standard error is no note.
settings_home=$work/settings/home
mkdir -p "$settings_home/.local/share/pensumo" "$settings_home/.config/pensumo"
today=$(date +%F)
cat > "$settings_home/.local/share/pensumo/tasks_log.tmp" << LOG
$today|08:00:00|08:07:01|0:07:01|Kunde Müller: Angebot|No Image|Stopped
$today|08:10:00|08:20:00|0:10:00|Kunde Müller: Angebot|No Image|Stopped
$today|12:00:00|12:36:00|0:36:00|Mittagspause|No Image|Stopped
$today|13:00:00|13:50:00|0:50:00|Kunde Weiß: Besprechung|No Image|Stopped
LOG
cat > "$settings_home/.config/pensumo/bericht.conf" << 'SETTINGS'
# Abrechnung in Viertelstunden je Text und Tag, ohne Pausen
runden = 15
runden-je = text-und-tag
ohne = Mittagspause
satz = 85
SETTINGS
menu_command "$prefix/$desktop" bericht-monat
# 17:01 of one text round to 0:30, 0:50 to 1:00; the break is left out, and
# the count of what was left out is no note.
expected_totals=$'Zeit 5400\nStunden 1.5\nBetrag 127.5'
(cd "$settings_home" && env -i HOME="$settings_home" PATH="$work/opener:/usr/bin:/bin" \
  ASAN_OPTIONS=detect_leaks=0 "${menu_command[@]}" 2> "$work/settings-err") ||
  fail "Mit Einstellungen endete die Menüaktion mit $?: $(cat "$work/settings-err")"
[ ! -s "$work/settings-err" ] ||
  fail "Mit Einstellungen meldet die Menüaktion: $(cat "$work/settings-err")"
settings_workbook=$settings_home/Pensumo-Berichte/Pensumo-${today:0:7}.xlsx
[ "$(cat "$work/opened")" = "$settings_workbook" ] || fail "Geöffnet wurde „$(cat "$work/opened")“"
# The "Gesamt" row of the sheet per text, by the headings of its columns,
# which stand under the rows that name the rounding, the selection and the rate.
totals=$(/usr/bin/python3 - "$settings_workbook" << 'PYTHON'
import sys
import openpyxl
rows = list(openpyxl.load_workbook(sys.argv[1])["Nach Text"].iter_rows(values_only=True))
headings = next(row for row in rows if "Stunden" in row)
total = next(row for row in rows if row[0] == "Gesamt")
for heading, value in zip(headings, total):
    if heading in ("Zeit", "Stunden", "Betrag"):
        print(heading, round(value.total_seconds()) if hasattr(value, "total_seconds") else value)
PYTHON
)
[ "$totals" = "$expected_totals" ] ||
  fail "Die Arbeitsmappe mit Einstellungen ergibt „$totals“ statt „$expected_totals“"

# Last month's timesheets from the menu under Xvfb, with settings that name
# a sender: one PDF per group in the month's folder, which goes to the
# opener, each with its sender, rounding and rate.
sheets_home=$work/sheets/home
mkdir -p "$sheets_home/.local/share/pensumo" "$sheets_home/.config/pensumo"
last_month=$(date -d "$(date +%Y-%m-15) -1 month" +%Y-%m)
cat > "$sheets_home/.local/share/pensumo/tasks_log.tmp" << LOG
$last_month-14|08:00:00|09:30:00|1:30:00|Kunde Müller: Angebot|No Image|Stopped
$last_month-15|10:00:00|10:20:00|0:20:00|Büro Schäfer: Rückruf|No Image|Stopped
$today|08:00:00|09:00:00|1:00:00|Kunde Weiß: Besprechung|No Image|Stopped
LOG
printf 'absender = Anna Beispiel\nrunden = 15\nsatz = 85\n' > "$sheets_home/.config/pensumo/bericht.conf"
menu_command "$prefix/$desktop" stundennachweise-letzter-monat
# A dialog would wait for a click: the time limit ends it.
(cd "$sheets_home" && timeout 120 xvfb-run -a bash -c '
  env -i DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" HOME="$0" PATH="$1:/usr/bin:/bin" \
    ASAN_OPTIONS=detect_leaks=0 "${@:2}"' "$sheets_home" "$work/opener" "${menu_command[@]}" \
  2> "$work/sheets-err") ||
  fail "Die Stundennachweise endeten mit $?: $(cat "$work/sheets-err")"
[ ! -s "$work/sheets-err" ] || fail "Die Stundennachweise melden: $(cat "$work/sheets-err")"
sheets=$sheets_home/Pensumo-Berichte/$last_month
[ "$(cat "$work/opened")" = "$sheets" ] || fail "Geöffnet wurde „$(cat "$work/opened")“"
[ "$(ls "$sheets")" = "Stundennachweis Büro Schäfer $last_month.pdf
Stundennachweis Kunde Müller $last_month.pdf" ] || fail "Im Ordner des Monats liegt: $(ls -A "$sheets")"
sheet_text=$(pdftotext -layout "$sheets/Stundennachweis Kunde Müller $last_month.pdf" -)
for line in "Anna Beispiel" "Kunde: Kunde Müller" "Gesamt: 1,50 Stunden, 127,50 €"; do
  grep -qF "$line" <<< "$sheet_text" || fail "Dem Stundennachweis fehlt „$line“: $sheet_text"
done

# The Debian package, packed afresh from the build. Notes include the missing
# hardening and sections a package's binaries need not carry; the sanitizers'
# builds have their own flags instead.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
fail_on=error,warning
[ "$debian_flags" != ON ] || fail_on+=,info
lintian -I --fail-on "$fail_on" "$work"/package/pensumo_*.deb ||
  fail "lintian beanstandet das Paket"
