#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keeps docs/architecture.md true to the tree, which others change beside it.
# Its file map (the table under "## Files") names every source file (.h, .cpp,
# .sh, .py) under src/, tests/ and bench/, each in a row of its own or in a
# row like "src/tasklog/clock.{h,cpp}". And every name it writes in backticks,
# outside code blocks, that looks like one of ours exists:
#   - a path whose first folder is the repository's (src, tests, bench,
#     scripts, packaging, docs, .ci) or one of src/'s (logfile/fault.h), with
#     {a,b} pairs: it exists as written, or as the NAME.in it is configured
#     from, or as the NAME.cpp or NAME.sh a program of that name is made of;
#   - a bare file name ending in .h, .cpp, .sh, .py or .cmake: a file of that
#     name (or NAME.in) is in src/, tests/, bench/, scripts/ or packaging/;
#   - a name of C++ or CMake: with an underscore (open_log_folder,
#     pensumo_window), or a capital first and a small letter after it
#     (TaskLogger, Fault), alone or joined by "::" (LogFolder::load): each
#     part stands as a whole word in src/, its code or its CMakeLists.txt;
#     a name beginning with test_ is a test in tests/CMakeLists.txt instead.
# Everything else passes unlooked-at, as ordinary words, commands, Qt's or
# other programs' names would: a span with a space in it (a command, quoted
# output), options and settings (a "-" first, or an "="), system paths ("/",
# "~" or "$" first), patterns ("*"), names in capitals alone (HOME,
# SCHED_IDLE), small letters alone (main, strace), names with a hyphen
# (pensumo-bericht), file names of other kinds (tasks_log.tmp) and Qt's
# names, a Q and a capital first (QHeaderView).
#   check_docs.sh SOURCE_FOLDER
set -euo pipefail
root=$1
doc_name=docs/architecture.md
doc=$root/$doc_name
[ -f "$doc" ] || { echo "$doc fehlt" >&2; exit 1; }
status=0
missing() {
  echo "$doc_name:$1: $2" >&2
  status=1
}

# "LINE<TAB>SPAN" for each backticked span outside code blocks; a span that
# goes on over a line end has a space there.
spans() {
  awk '
    /^```/ { fenced = !fenced; next }
    fenced { next }
    {
      line = $0
      while ((tick = index(line, "`")) > 0) {
        if (open) { print start "\t" span substr(line, 1, tick - 1); open = 0 }
        else { open = 1; start = NR; span = "" }
        line = substr(line, tick + 1)
      }
      if (open) span = span line " "
    }' "$1"
}

# The paths a span stands for, its one {a,b,...} expanded.
expanded() {
  local span=$1 head tail choice
  if [[ $span =~ ^([^{]*)\{([^}]*)\}(.*)$ ]]; then
    head=${BASH_REMATCH[1]} tail=${BASH_REMATCH[3]}
    IFS=, read -ra choices <<<"${BASH_REMATCH[2]}"
    for choice in "${choices[@]}"; do echo "$head$choice$tail"; done
  else
    echo "$span"
  fi
}

path_exists() {
  [ -e "$1" ] || [ -e "$1.in" ] || [ -e "$1.cpp" ] || [ -e "$1.sh" ]
}

check_path() {
  local line=$1 span=$2 first=${2%%/*} base path
  case $first in
  src | tests | bench | scripts | packaging | docs | .ci) base=$root ;;
  *)
    [ -n "$first" ] && [ -d "$root/src/$first" ] || return 0
    base=$root/src
    ;;
  esac
  while IFS= read -r path; do
    path_exists "$base/$path" || missing "$line" "\`$path\` gibt es nicht"
  done < <(expanded "$span")
}

check_file_name() {
  local line=$1 name=$2
  [ -n "$(find "$root/src" "$root/tests" "$root/bench" "$root/scripts" "$root/packaging" \
    \( -name "$name" -o -name "$name.in" \) -print -quit)" ] ||
    missing "$line" "Eine Datei \`$name\` gibt es nicht"
}

# A part of a name that is ours by the rule above.
ours() {
  [[ $1 == *_* || $1 =~ ^[A-Z].*[a-z] ]] && [[ ! $1 =~ ^Q[A-Z] ]] && [[ ! $1 =~ ^[A-Z0-9_]+$ ]]
}

check_name() {
  local line=$1 span=${2%()} part
  [[ ! $span =~ ^Q[A-Z] ]] || return 0
  if [[ $span == test_* && $span != *::* ]]; then
    grep -qw -- "$span" "$root/tests/CMakeLists.txt" ||
      missing "$line" "Einen Test \`$span\` gibt es in tests/CMakeLists.txt nicht"
    return 0
  fi
  for part in ${span//::/ }; do
    ours "$part" || [[ $span == *::* ]] || continue
    grep -rqw -- "$part" "$root/src" ||
      missing "$line" "\`$part\` steht nirgends in src/"
  done
}

while IFS=$'\t' read -r line span; do
  case $span in
  '' | *[[:space:]]* | -* | *=* | /* | '~'* | '$'* | *'*'*) continue ;;
  esac
  if [[ $span == */* ]]; then
    check_path "$line" "$span"
  elif [[ $span =~ \.(h|cpp|sh|py|cmake)$ ]]; then
    check_file_name "$line" "$span"
  elif [[ $span =~ ^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*(\(\))?$ ]]; then
    if [[ $span == *::* ]] || ours "${span%()}"; then
      check_name "$line" "$span"
    fi
  fi
done < <(spans "$doc")

# The file map's rows, each path of its first cell expanded.
mapped=$(awk '/^## /{ files = ($0 == "## Files") } files && /^\| `/' "$doc" |
  sed -n 's/^| `\([^`]*\)`.*/\1/p' | while IFS= read -r span; do expanded "$span"; done)
while IFS= read -r file; do
  grep -qxF -- "$file" <<<"$mapped" ||
    { echo "$file fehlt im Dateiverzeichnis von $doc_name" >&2; status=1; }
done < <(cd "$root" && find src tests bench -type f \
  \( -name '*.h' -o -name '*.cpp' -o -name '*.sh' -o -name '*.py' \) | sort)

[ $status = 0 ] && echo "$doc_name nennt jede Quelldatei, und jeder Name darin steht im Code"
exit $status
