// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "launcher/workbook_record.h"
#include "logfile/file_door.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

// What placing the report's timesheets came to: why it stopped, or the
// notes on those that took a new name or went unrecorded.
struct PlacedTimesheets {
    std::optional<QString> failure;
    QStringList notes;
    int placed = 0;
};

// Copies each timesheet the report wrote into `written` into the current
// folder, `folder` by name, born whole through the door, under its own name
// or, where a person changed the one there since, the first free "NAME
// (2).pdf", as the workbooks go (place_workbook), and keeps it in `record`.
PlacedTimesheets place_timesheets(const PrivateFolder& written, const std::filesystem::path& folder,
                                  WorkbookRecord& record);
