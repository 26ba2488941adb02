#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of src/ where their include roots cannot keep them: a header is
# compiled with the roots of whoever includes it, "../" reaches any folder,
# and every Qt library sees Qt's whole include folder. A file may include the
# project's headers of its own folder and of the layers below it only; below
# the window, nothing of Qt's GUI but in the timesheets' layer, which draws
# PDFs and still shows no window, so nothing of Qt's Widgets; in the entries'
# layer, nothing that reaches files.
#   check_layers.sh SOURCE_FOLDER QT_INCLUDE_FOLDER
set -euo pipefail
src=$1/src
qt=$2
[ -d "$qt/QtWidgets" ] || { echo "In $qt liegt kein QtWidgets" >&2; exit 1; }
status=0
violation() {
  echo "${1#"$src/"}: $2" >&2
  status=1
}

# The folders each layer may include from, its own among them.
declare -A below=(
  [tasklog]="tasklog"
  [logfile]="tasklog logfile"
  [wording]="tasklog logfile wording"
  [window]="tasklog logfile wording window"
  [command]="tasklog logfile wording command"
  [report]="tasklog logfile wording command report"
  [timesheet]="tasklog logfile wording command report timesheet"
  [launcher]="tasklog logfile wording command launcher"
  [editor]="tasklog logfile wording command editor"
)
# The dialog program beside the launcher shows its dialogs with the window's;
# the report's program hands the report the timesheets' writer above it.
exceptions=" launcher/failure_dialog.cpp report/main.cpp "

widgets_header() {
  case $1 in QtWidgets/*) return 0 ;; esac
  [ -e "$qt/QtWidgets/$1" ]
}
gui_header() {
  case $1 in QtGui/*) return 0 ;; esac
  widgets_header "$1" || [ -e "$qt/QtGui/$1" ]
}

for layer in "${!below[@]}"; do
  for file in "$src/$layer"/*.h "$src/$layer"/*.cpp; do
    [[ $exceptions != *" ${file#"$src/"} "* ]] || continue
    while IFS= read -r header; do
      folder=${header%%/*}
      [ "$folder" != "$header" ] || continue
      [[ " ${below[$layer]} " == *" $folder "* ]] ||
        violation "$file" "bindet \"$header\" ein, das über seiner Schicht steht"
    done < <(sed -n 's/^#include "\(.*\)"/\1/p' "$file")
    while IFS= read -r header; do
      if [ "$layer" = timesheet ]; then
        ! widgets_header "$header" ||
          violation "$file" "bindet <$header> aus Qts Widgets ein, doch ein Stundennachweis braucht kein Fenster"
      elif [ "$layer" != window ] && gui_header "$header"; then
        violation "$file" "bindet <$header> aus Qts Oberfläche ein"
      fi
      if [ "$layer" = tasklog ]; then
        case $header in
        QFile | QDir | QFileInfo | QSaveFile | QLockFile | fcntl.h | filesystem | fstream | sys/stat.h)
          violation "$file" "bindet <$header> ein, doch die Einträge kennen keine Dateien" ;;
        esac
      fi
    done < <(sed -n 's/^#include <\(.*\)>/\1/p' "$file")
  done
done
[ $status = 0 ] && echo "Jede Schicht bindet nur ein, was unter ihr steht"
exit $status
