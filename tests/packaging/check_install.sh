#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks that the programs, the
# menu entry and its launcher, the metainfo, icon, manual pages, changelog and
# copyright file land where desktops and Debian look for them and pass their
# validators; that the menu entry starts Pensumo in a folder of its own, where
# pensumo-bericht finds the log, or shows in a dialog why it cannot; and that
# the Debian package passes lintian without an error or a warning.
set -euo pipefail
build=$1
app_id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=share/applications/$app_id.desktop
expected=(
  "bin/pensumo"
  "bin/pensumo-bericht"
  "libexec/pensumo/pensumo-menu"
  "libexec/pensumo/pensumo-menu-bericht"
  "libexec/pensumo/pensumo-menu-fehler"
  "$desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  "share/man/man1/pensumo.1.gz"
  "share/man/man1/pensumo-bericht.1.gz"
  "share/doc/pensumo/copyright"
  "share/doc/pensumo/changelog.gz"
)
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "fehlt nach der Installation: $file"
done
for program in bin/pensumo bin/pensumo-bericht libexec/pensumo/pensumo-menu \
  libexec/pensumo/pensumo-menu-bericht libexec/pensumo/pensumo-menu-fehler; do
  [ -x "$prefix/$program" ] || fail "$program ist nicht ausführbar"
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

# pensumo-bericht, started in another empty folder, reads the menu's log.
printf '2026-12-14|08:00:00|09:30:00|1:30:00|Angebot Müller|No Image|Stopped\n' \
  > "$folder/tasks_log.tmp"
mkdir "$work/empty"
report=$(cd "$work/empty" && env -i HOME="$home" PATH=/usr/bin:/bin \
  "$prefix/bin/pensumo-bericht" --von=2026-12-14 --nach-text 2> "$work/report-err")
grep -qF "1:30:00         1  Angebot Müller" <<< "$report" || fail "Bericht: $report"
grep -qxF "pensumo-bericht: Protokoll: $folder/tasks_log.tmp" "$work/report-err" ||
  fail "Bericht nennt nicht das Protokoll des Menüs: $(cat "$work/report-err")"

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

# The Debian package, packed afresh from the build.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
lintian --fail-on error,warning "$work"/package/pensumo_*.deb ||
  fail "lintian beanstandet das Paket"
