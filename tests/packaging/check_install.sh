#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks that the program, its
# desktop entry, metainfo and icon land where desktops look for them, and that
# the desktop entry and metainfo pass their validators.
set -euo pipefail
build=$1
app_id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  "bin/pensumo"
  "bin/pensumo-bericht"
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  "share/doc/pensumo/copyright"
)
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || { echo "fehlt nach der Installation: $file"; exit 1; }
done
for program in pensumo pensumo-bericht; do
  [ -x "$prefix/bin/$program" ] || { echo "bin/$program ist nicht ausführbar"; exit 1; }
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
