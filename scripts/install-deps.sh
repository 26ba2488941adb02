#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Pensumo needs: with "run" as $1 only those for
# building the program alone and starting it, otherwise also those for the
# tests, sanitizers, fuzzing, manual pages, package checks, screenshots and
# benchmarks. Skips apt entirely when everything is already there.
set -euo pipefail

run_packages=(
  cmake ninja-build g++ qt6-base-dev libgl-dev
  qt6-qpa-plugins qt6-translations-l10n
  # Renders the window's PNG icons from the SVG at build time.
  librsvg2-bin
  # Writes the report's workbook.
  pkgconf libxlsxwriter-dev
)
other_packages=(
  # The fault tests' library, the manual page tool.
  libfiu-dev help2man
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev lintian
  xvfb xauth x11-utils imagemagick
  libbenchmark-dev libx11-dev time
  # Records the system calls of each operation for the test of their order.
  strace
  # Reads the report's workbook back as a spreadsheet would; the documents
  # folder and the opener of the menu's report actions.
  python3-openpyxl xdg-user-dirs xdg-utils
)
packages=("${run_packages[@]}")
[ "${1:-}" = run ] || packages+=("${other_packages[@]}")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installiere: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
