// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "launcher/workbook_record.h"

#include <QString>
#include <filesystem>
#include <optional>

// Where a report action's new workbook goes, so that a workbook a person
// changed or has open is never replaced: under its usual name when that is
// free or holds just what the actions last wrote there, else under the first
// of "NAME (2).xlsx", "NAME (3).xlsx", ... that is free or holds just that.
struct WorkbookPlace {
    std::filesystem::path path;
    // The workbook under the usual name, when it stays, and the spreadsheet's
    // lock file beside it when that is why; none when it changed instead.
    std::optional<std::filesystem::path> kept;
    std::filesystem::path lock;
    // An empty file made here holds a free name, since the report replaces
    // whatever stands under its name; it goes again when the report fails.
    bool held = false;
    // errno when no name could be held; nothing else is set then.
    int error = 0;
};

WorkbookPlace place_workbook(const std::filesystem::path& folder, const QString& name,
                             const WorkbookRecord& record);
// Removes the empty file that held the place, if it still stands there.
void release(const WorkbookPlace& place);
