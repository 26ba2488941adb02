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

// The words of the programs' command lines.
QString unknown_option(const QString& option);
QString missing_value(const QString& option);
QString unexpected_argument(const QString& argument);
// Why a date read in one of its forms does not exist: "Der November 2026
// hat 30 Tage."
QString no_such_date_reason(const DateReading& date);
// "„31.11.2026“ bei --von: Dieses Datum gibt es nicht. Der November …"
QString no_such_date(const QString& value, const QString& option, const DateReading& date);
// What --version prints for `program`.
QByteArray version(const char* program);

// The report's lines on standard error that name the files it read and
// wrote, which the menu's actions leave out of their notes.
QString log_read(const QString& path);
QString settings_read(const QString& path);
QString workbook_written(const QString& path);
QString timesheet_written(const QString& path);
// "12 Einträge ausgelassen (Mittagspause: 6:36:00)."; `named` as the line
// names the texts ("Mittagspause: 6:36:00"). The menu's actions leave it out
// of their notes too: the settings left those entries out on purpose.
QString left_out(qsizetype entries, const QStringList& named);
bool says_left_out(const QString& line);
// "Das Muster „Krank*“ bei krank trifft im Zeitraum keinen Eintrag.": most
// months have no sick day, so the menu's actions leave it out of their notes.
QString pattern_matches_nothing(const QString& pattern, const QString& option);
bool says_pattern_matches_nothing(const QString& line);

// The periods the report's options and the menu's actions name: --woche,
// "woche", ...
QString shortcut_name(RangeShortcut shortcut);
std::optional<RangeShortcut> shortcut_named(const QString& name);

} // namespace wording
