// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/menu_folder.h"
#include "report/report.h"

#include <QDateTime>
#include <filesystem>
#include <optional>

// The log a report reads, and what reading it gave.
struct LogLookup {
    // The file read, or the one last looked for.
    std::filesystem::path path;
    ReportReading reading;
    // Why there is nothing to report on: no log found, or the file is missing
    // or cannot be read.
    std::optional<QString> failure;
};

// Reads the file `named` by --datei, or else tasks_log.tmp in the current
// folder, or else the one in the menu's folder.
LogLookup look_up_log(const std::optional<std::filesystem::path>& named, const ReportRange& range,
                      const QDateTime& now, const MenuFolder& menu);
