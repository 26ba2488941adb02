// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"
#include "logfile/log_choice.h"
#include "logfile/menu_folder.h"
#include "tasklog/date_range.h"
#include "tasklog/date_reading.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The German words for what storage reports, what the environment lacks and
// the names of the report's periods, said once for the window, the report
// and the menu's programs.
namespace wording {

// The program that edits the log, as its lock file and the messages name it.
inline constexpr auto EDITOR_PROGRAM = "pensumo-bearbeiten";

// What a file fault is, as a clause or sentence for a message.
QString fault(const Fault& fault);
// What stood under a name instead of a regular file: "ein Ordner", ...
QString found(Fault::Found found);
// Why the menu has no folder, as the end of a sentence that names
// XDG_DATA_HOME beside it: "HOME nicht gesetzt ist".
QString home_missing(MenuFolder::Missing missing);

// Why a program beside the window found no log; `shown` is the choice's
// path as the message shows it.
QString log_not_found(const LogChoice& choice, const QString& shown);
QString file_missing(const QString& path);
QString file_unreadable(const QString& path, const Fault& reason);

// Why a date read in one of its forms does not exist: "Der November 2026
// hat 30 Tage."
QString no_such_date_reason(const DateReading& date);
// "„31.11.2026“ bei --von: Dieses Datum gibt es nicht. Der November …"
QString no_such_date(const QString& value, const QString& option, const DateReading& date);
// What --version prints for `program`.
QByteArray version(const char* program);

// What the report says of a log it read only in part, on standard error and
// in the menu's actions' notes: the lines it skipped, and a group's rate
// that found no entries, most likely a misspelt group.
struct SkippedLines {
    qsizetype not_in_format = 0;
    // How many lines are not UTF-8, and the numbers of the first of them.
    qsizetype not_utf8 = 0;
    QList<qsizetype> first_not_utf8;
    // Entries without a readable date or total.
    qsizetype unreadable_entries = 0;

    qsizetype total() const { return not_in_format + not_utf8 + unreadable_entries; }
    friend bool operator==(const SkippedLines&, const SkippedLines&) = default;
};
// How many of the lines not UTF-8 SkippedLines names.
inline constexpr qsizetype MOST_LINES_NAMED = 5;
// "3 Zeilen übersprungen: 1 nicht im Format des Protokolls, 2 nicht in
// gültigem UTF-8 (Zeilen 4 und 9)."
QString skipped(const SkippedLines& skipped);
QString rate_without_entries(const QString& group);
// What a period without entries shows in place of its totals, and what the
// report and the menu's timesheets action say when it writes no timesheet.
inline const QString NO_ENTRIES = QStringLiteral("Keine Einträge in diesem Zeitraum.");
QString no_timesheets();

// The periods the report's options and the menu's actions name: --woche,
// "woche", ...
QString shortcut_name(RangeShortcut shortcut);
std::optional<RangeShortcut> shortcut_named(const QString& name);

} // namespace wording
