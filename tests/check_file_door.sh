#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file the programs write goes through one door, src/logfile/file_door:
# no other source file opens a path for writing, makes a temporary file or
# folder, or renames. Comments do not count.
#   check_file_door.sh SOURCE_FOLDER
set -euo pipefail
src=$1/src
door=logfile/file_door.cpp
# A closed standard stream is given the null device, which is no file.
exception=logfile/standard_streams.cpp
patterns=(
  '\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b'
  '\bQ(IODevice|IODeviceBase|File|FileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b'
  '\b(fopen|fopen64|fdopen|freopen)\s*\([^;]*"[^"]*[wa+][^"]*"'
  '\b(mkdtemp|mkstemp|mkostemp|mkstemps|mkostemps|tmpfile|tmpnam|tempnam)\s*\('
  '\brename(at|at2)?\s*\('
  '\bcreat\s*\('
  '\b(QSaveFile|QTemporaryFile|QTemporaryDir|ofstream|fstream)\b'
)
status=0
while IFS= read -r -d '' file; do
  name=${file#"$src/"}
  [ "$name" != "$door" ] && [ "$name" != "$exception" ] || continue
  for pattern in "${patterns[@]}"; do
    # Comments blanked, lines kept, so that a hit names its line.
    while IFS= read -r hit; do
      echo "src/$name:${hit%%:*}: schreibt an src/$door vorbei: ${hit#*:}" >&2
      status=1
    done < <(perl -0pe 's{/\*.*?\*/}{$& =~ s/[^\n]//gr}gse; s{//[^\n]*}{}g' "$file" |
      grep -nP "$pattern" || true)
  done
done < <(find "$src" -name '*.cpp' -print0 -o -name '*.h' -print0)
[ $status = 0 ] && echo "Jede Datei entsteht durch src/$door"
exit $status
