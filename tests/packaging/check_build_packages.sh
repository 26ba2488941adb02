#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that scripts/install-deps.sh brings every library the programs link,
# so that a fresh machine builds them: each shared library on the link lines
# of the programs in $1 (a Ninja build) belongs to a Debian package that the
# install script's "run" set installs, or that one of them depends on. A
# library that came in with some other package passes every build here and
# fails there, with "cannot find -lz".
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "$*" >&2
  exit 1
}

mapfile -t listed < <(bash "$here/../../scripts/install-deps.sh" --list run)
# Depends and Pre-Depends alone, as apt installs them without recommendations.
brought=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances "${listed[@]}" | grep -v '^ ' | sort -u)

mapfile -t programs < <(ninja -C "$build" -t targets all |
  sed -n 's/^\(src\/[^:/]*\): CXX_EXECUTABLE_LINKER.*/\1/p')
[ ${#programs[@]} -ge 5 ] || fail "Zu wenige Programme im Bau gefunden: ${programs[*]}"
libraries=()
for program in "${programs[@]}"; do
  # The last of a program's commands is its link line.
  for word in $(ninja -C "$build" -t commands "$program" | tail -1); do
    case $word in
    -l*) libraries+=("$(c++ -print-file-name="lib${word#-l}.so")") ;;
    /*.so | /*.so.*) libraries+=("$word") ;;
    esac
  done
done
[ ${#libraries[@]} -gt 0 ] || fail "Keine Bibliothek auf den Zeilen des Linkers gefunden"

checked=0
for library in $(printf '%s\n' "${libraries[@]}" | sort -u); do
  case $library in /*) ;; *) fail "$library ist auf diesem Rechner nicht zu finden" ;; esac
  package=$(dpkg-query -S "$library" 2>/dev/null | sed -n '1s/:.*//p') ||
    fail "$library gehört zu keinem Paket"
  [ -n "$package" ] || fail "$library gehört zu keinem Paket"
  grep -qx "$package" <<< "$brought" ||
    fail "$library kommt aus $package, das install-deps.sh run nicht installiert"
  checked=$((checked + 1))
done
echo "$checked Bibliotheken der ${#programs[@]} Programme kommen aus Paketen von install-deps.sh run"
