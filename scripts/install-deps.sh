#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Pensumo needs: with "run" as $1 only those for
# building the program alone and starting it, with "package" also those for
# building its Debian package, with "picture" also those for rendering the
# workbook's picture, otherwise also those for the tests, sanitizers,
# fuzzing, package checks, screenshots and benchmarks, and the German locale
# the tests run under. Skips apt entirely when everything is already there;
# only apt needs root, so anyone else installs through sudo. With --list
# first, prints the set's packages instead, one a line.
set -euo pipefail
list_only=false
if [ "${1:-}" = --list ]; then
  list_only=true
  shift
fi

run_packages=(
  cmake ninja-build g++ qt6-base-dev libgl-dev
  qt6-qpa-plugins qt6-translations-l10n
  # sensible-editor, which pensumo-bearbeiten starts without VISUAL or EDITOR.
  sensible-utils
  # Renders the window's PNG icons from the SVG at build time.
  librsvg2-bin
  # Writes the report's workbook; its link line names zlib, which the
  # library's own package does not bring.
  pkgconf libxlsxwriter-dev zlib1g-dev
  # The font the report's timesheets embed, loaded by its path.
  fonts-dejavu-core
)
package_packages=(
  # The manual page tool; Debian's hardened flags and the package's library
  # dependencies, which CPack finds with dpkg-shlibdeps and file.
  help2man dpkg-dev file
)
picture_packages=(
  # LibreOffice's Calc without its desktop parts, poppler's tools and the
  # German locale, to render the workbook as a spreadsheet prints it.
  libreoffice-calc-nogui poppler-utils imagemagick locales
)
other_packages=(
  # The fault tests' library.
  libfiu-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream lintian
  xvfb xauth x11-utils imagemagick
  # A headless Wayland compositor and Qt's plugin for it, for the install test.
  weston qt6-wayland
  libbenchmark-dev libx11-dev time
  # Records the system calls of each operation for the test of their order.
  strace
  # Reads the report's workbook back as a spreadsheet would, and its
  # timesheets with poppler's tools; the documents folder and the opener of
  # the menu's report actions.
  python3-openpyxl poppler-utils xdg-user-dirs xdg-utils
  # The public holidays as another library counts them, to test ours against.
  libdate-holidays-de-perl
  # The suite runs under the people's locale, de_DE.UTF-8.
  locales
)
packages=("${run_packages[@]}")
case ${1:-} in
run) ;;
package) packages+=("${package_packages[@]}") ;;
picture) packages+=("${picture_packages[@]}") ;;
*) packages+=("${package_packages[@]}" "${other_packages[@]}") ;;
esac
if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
# The tests' locale, for the whole set alone; kept in locale.gen, so that an
# update of the locales package makes it again.
locale_missing=false
case ${1:-} in
run | package | picture) ;;
*) locale -a 2>/dev/null | grep -qx de_DE.utf8 || locale_missing=true ;;
esac
[ ${#missing[@]} -gt 0 ] || $locale_missing || exit 0
missing_words="${missing[*]}"
if $locale_missing; then
  missing_words+="${missing_words:+ }(Locale de_DE.UTF-8)"
fi
as_root=()
if [ "$(id -u)" = 0 ]; then
  echo "Installiere: $missing_words"
elif command -v sudo >/dev/null; then
  echo "Installiere mit sudo als root: $missing_words"
  as_root=(sudo)
else
  echo "Es fehlen: $missing_words. Nur root kann sie installieren, und sudo gibt es hier nicht." >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if $locale_missing; then
  "${as_root[@]}" sh -c 'grep -qx "de_DE.UTF-8 UTF-8" /etc/locale.gen ||
    echo "de_DE.UTF-8 UTF-8" >> /etc/locale.gen; locale-gen'
fi
