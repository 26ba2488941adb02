#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scripts/install-deps.sh against stand-ins for dpkg-query, apt-get and
# locale, as root on a machine that has none of the packages: each set must
# end well and hand apt-get exactly its own packages, the way a fresh
# machine's first `scripts/run.sh` does. Nothing is installed.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' > "$work/bin/dpkg-query"
printf '#!/bin/sh\necho "$*" >> "%s/apt-get"\n' "$work" > "$work/bin/apt-get"
printf '#!/bin/sh\nprintf "C\\nC.utf8\\nPOSIX\\nde_DE.utf8\\n"\n' > "$work/bin/locale"
printf '#!/bin/sh\necho 0\n' > "$work/bin/id"
chmod +x "$work"/bin/*

for set in run package picture all; do
  rm -f "$work/apt-get"
  argument=$set
  [ "$set" != all ] || argument=
  expected=$(bash "$script" --list $argument | tr '\n' ' ')
  output=$(PATH="$work/bin:$PATH" bash "$script" $argument 2>&1) ||
    fail "install-deps.sh $set endete mit Fehler: $output"
  [ "$(sed -n 2p "$work/apt-get")" = "install -y -q --no-install-recommends ${expected% }" ] ||
    fail "install-deps.sh $set rief apt-get so: $(cat "$work/apt-get" 2>/dev/null)"
done
echo "Jede Paketgruppe ruft apt-get mit genau ihren Paketen"
