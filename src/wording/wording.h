// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"
#include "logfile/menu_folder.h"
#include "tasklog/date_range.h"

#include <QString>
#include <optional>

// The German words for what storage reports, what the environment lacks and
// the names of the report's periods, said once for the window, the report
// and the menu's programs.
namespace wording {

// What a file fault is, as a clause or sentence for a message.
QString fault(const Fault& fault);
// What stood under a name instead of a regular file: "ein Ordner", ...
QString found(Fault::Found found);
// Why the menu has no folder, as the end of a sentence that names
// XDG_DATA_HOME beside it: "HOME nicht gesetzt ist".
QString home_missing(MenuFolder::Missing missing);

// The report's lines on standard error that name the files it read and
// wrote, which the menu's actions leave out of their notes.
QString log_read(const QString& path);
QString settings_read(const QString& path);
QString workbook_written(const QString& path);

// The periods the report's options and the menu's actions name: --woche,
// "woche", ...
QString shortcut_name(RangeShortcut shortcut);
std::optional<RangeShortcut> shortcut_named(const QString& name);

} // namespace wording
