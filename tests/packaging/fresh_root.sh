#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks Pensumo as a new user meets it, in a fresh Debian 12 root made with
# debootstrap from the mirror this machine's apt uses, whose sources the root
# takes over. Needs root, that mirror and about 1 GiB in $3 (4 GiB for ci);
# not part of the test suite.
#   fresh_root.sh package PENSUMO.deb ROOT
#     installs the package with apt-get, starts the desktop entry's command
#     under xvfb-run with HOME an empty folder, types a task and prints what
#     appeared in the home folder, then runs pensumo-bericht there.
#   fresh_root.sh first-run SOURCE_TREE ROOT
#     times scripts/run.sh from a copy of the source tree up to the program's
#     start: the packages it installs, then the build.
#   fresh_root.sh person SOURCE_TREE ROOT
#     a person who is not root but may use sudo runs scripts/run.sh from a
#     copy of the source tree in the home folder under xvfb-run until the
#     window shows, and sees it in ROOT/home/anna/window.xwd; then builds the
#     package as the README's Install says and installs it through sudo.
#   fresh_root.sh ci SOURCE_TREE ROOT
#     runs .ci/run, as CI does, from a copy of the source tree's last commit,
#     and prints its summary line and how long it took.
set -euo pipefail
mode=$1
input=$(realpath "$2")
root=$3

# The first bookworm mirror among the machine's apt sources, in either format.
mirror=$(
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    awk 'function stanza_end() { if (suites ~ / bookworm /) print uris; uris = suites = "" }
      /^URIs:/ { uris = $2 } /^Suites:/ { suites = $0 " " } /^[[:space:]]*$/ { stanza_end() }
      END { stanza_end() }' "$sources"
  done
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    awk '$1 == "deb" && $3 == "bookworm" { print $2 }'
)
mirror=${mirror%%$'\n'*}
[ -n "$mirror" ] || { echo "Keine Quelle für bookworm in /etc/apt" >&2; exit 1; }

[ ! -e "$root" ] || { echo "$root gibt es schon" >&2; exit 1; }
command -v debootstrap >/dev/null || apt-get install -y -q --no-install-recommends debootstrap
debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
# The machine's sources, its updates and security among them, as a Debian
# installed yesterday has them.
rm -f "$root/etc/apt/sources.list"
for sources in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
  [ ! -f "$sources" ] || cp "$sources" "$root$sources"
done
# With what is mounted below them: the tests use /dev/shm and /dev/pts.
for filesystem in proc dev sys; do
  mount --rbind "/$filesystem" "$root/$filesystem"
  mount --make-rslave "$root/$filesystem"
done
# Xvfb may still be ending when the script does.
unmount_all() {
  for filesystem in sys dev proc; do
    umount -R "$root/$filesystem" 2>/dev/null || { sleep 2 && umount -R -l "$root/$filesystem"; }
  done
}
trap unmount_all EXIT
cp /etc/resolv.conf "$root/etc/resolv.conf"
run() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

case $mode in
package)
  cp "$input" "$root/root/"
  run apt-get update -q >/dev/null
  run sh -c "cd /root && apt-get install -y -q ./$(basename "$input")" >/dev/null
  # Only to drive the window; Pensumo does not need them.
  run apt-get install -y -q --no-install-recommends xvfb xauth xdotool >/dev/null
  run mkdir /home/leer
  exec_value=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/io.github.pensumo.Pensumo.desktop")
  echo "Exec des Menüeintrags: $exec_value"
  eval "set -- $exec_value"
  run sh -c 'cd /home/leer && HOME=/home/leer LANG=C.UTF-8 xvfb-run -a \
    -s "-screen 0 1200x700x24" sh -c '\''
      "$0" "$@" & program=$!
      window=$(xdotool search --sync --name "^Pensumo$" | head -1)
      xdotool windowfocus --sync "$window"
      sleep 1
      xdotool type --delay 50 "Angebot Müller"
      xdotool key Return
      sleep 2
      kill $program'\'' "$0" "$@"' "$@"
  echo "Im Home-Ordner:"
  run find /home/leer | sort
  echo "pensumo-bericht --heute im leeren Home-Ordner:"
  run sh -c 'cd /home/leer && HOME=/home/leer pensumo-bericht --heute'
  ;;
first-run)
  mkdir -p "$root/root/pensumo"
  git -C "$input" archive HEAD | tar -x -C "$root/root/pensumo"
  start=$(date +%s)
  run bash /root/pensumo/scripts/install-deps.sh run >/dev/null
  packages=$(date +%s)
  # Without a display the program ends right after its start.
  run sh -c 'cd /root && bash /root/pensumo/scripts/run.sh' >/dev/null 2>&1 || true
  built=$(date +%s)
  [ -x "$root/root/pensumo/build/src/pensumo" ] || { echo "pensumo wurde nicht gebaut" >&2; exit 1; }
  echo "Pakete: $((packages - start)) s, Bauen bis zum Start: $((built - packages)) s"
  echo "Gebaut: $(cd "$root/root/pensumo/build" && find . -type f -perm -u+x -name 'pensumo*' | sort | tr '\n' ' ')"
  ;;
person)
  run apt-get update -q >/dev/null
  # Only to give the person sudo and to look at the window.
  run apt-get install -y -q --no-install-recommends sudo xvfb xauth x11-utils x11-apps >/dev/null
  run useradd --create-home --shell /bin/bash anna
  echo 'anna ALL=(ALL:ALL) NOPASSWD: ALL' > "$root/etc/sudoers.d/anna"
  chmod 440 "$root/etc/sudoers.d/anna"
  mkdir "$root/home/anna/pensumo"
  git -C "$input" archive HEAD | tar -x -C "$root/home/anna/pensumo"
  run chown -R anna:anna /home/anna/pensumo
  cat > "$root/home/anna/window.sh" <<'WINDOW'
cd ~
bash pensumo/scripts/run.sh > run.log 2>&1 & program=$!
for _ in $(seq 900); do
  xwininfo -root -tree | grep -q '"Pensumo"' && break
  sleep 1
done
sleep 2
echo "Fenster: $(xwininfo -root -tree | grep '"Pensumo"')"
echo "Prozess (Person, Programm): $(ps -o user=,args= -p $program)"
xwd -root -silent > window.xwd
kill $program
WINDOW
  run chown anna:anna /home/anna/window.sh
  start=$(date +%s)
  # A display number of its own: the root sees none of the machine's locks.
  run su - anna -c 'xvfb-run -n 71 -s "-screen 0 1200x700x24" bash window.sh'
  echo "Bis zum Fenster: $(($(date +%s) - start)) s"
  echo "Was scripts/run.sh schrieb, ohne apt und den Bau:"
  grep -v '^\[\|^\(Get\|Hit\|Selecting\|Preparing\|Unpacking\|Setting up\|Processing\|Reading\)' \
    "$root/home/anna/run.log" || true
  echo "Im Home-Ordner gehören $(run find /home/anna ! -user anna | wc -l) Dateien nicht anna"
  start=$(date +%s)
  run su - anna -c 'cd pensumo && bash scripts/install-deps.sh package >/dev/null &&
    bash scripts/build.sh build-package -DBUILD_TESTING=OFF >/dev/null &&
    (cd build-package && cpack -G DEB >/dev/null) &&
    sudo apt-get install -y -q ./build-package/pensumo_*.deb >/dev/null'
  echo "Paket gebaut und installiert: $(($(date +%s) - start)) s"
  run dpkg-query -W -f='${Package} ${Version} ${Status}\n' pensumo qt6-wayland
  ;;
ci)
  mkdir -p "$root/root/pensumo"
  git -C "$input" archive HEAD | tar -x -C "$root/root/pensumo"
  start=$(date +%s)
  status=0
  run env HOME=/root CI=true sh -c 'cd /root/pensumo && bash .ci/run' > "$root/root/ci.log" 2>&1 ||
    status=$?
  echo "Dauer: $(($(date +%s) - start)) s, Status $status, Protokoll: $root/root/ci.log"
  grep '^summary: ' "$root/root/ci.log" || { tail -20 "$root/root/ci.log"; exit 1; }
  exit "$status"
  ;;
*)
  echo "Aufruf: fresh_root.sh package|first-run|person|ci EINGABE WURZEL" >&2
  exit 2
  ;;
esac
