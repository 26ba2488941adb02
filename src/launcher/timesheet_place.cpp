// SPDX-License-Identifier: GPL-3.0-or-later
#include "timesheet_place.h"

#include "launcher/launcher_texts.h"
#include "launcher/workbook_place.h"
#include "logfile/paths.h"
#include "wording/wording.h"

#include <QDir>
#include <QFile>

namespace {

namespace texts = launcher_texts;

// Far above a timesheet of a year's log.
constexpr qint64 MOST_TIMESHEET_BYTES = qint64(1) << 28;

// The place's name, or why the timesheet could not go there.
std::optional<QString> place_one(const PrivateFolder& written, const std::string& name,
                                 const std::filesystem::path& folder, WorkbookRecord& record,
                                 PlacedTimesheets& placed) {
    const SmallFile timesheet = read_small_file(written.held(), name, MOST_TIMESHEET_BYTES);
    if (timesheet.error)
        return texts::workbook_not_placed(folder / name, wording::fault(*timesheet.error));
    const WorkbookPlace place = place_workbook(folder, QFile::decodeName(name.c_str()), record);
    if (place.error)
        return texts::workbook_not_placed(place.path, qt_error_string(place.error));
    const HeldFolder here(".");
    if (const std::optional<Fault> fault =
            write_whole_file(here, place.path.filename().native(), timesheet.bytes, 0666)) {
        release(place);
        return texts::workbook_not_placed(place.path, wording::fault(*fault));
    }
    if (place.kept)
        placed.notes << texts::timesheet_kept(*place.kept, place.path);
    if (const std::optional<QString> unrecorded =
            record.remember(QFile::decodeName(place.path.filename().c_str())))
        placed.notes << texts::record_not_kept(record.path(), *unrecorded);
    return std::nullopt;
}

} // namespace

PlacedTimesheets place_timesheets(const PrivateFolder& written, const std::filesystem::path& folder,
                                  WorkbookRecord& record) {
    PlacedTimesheets placed;
    const QStringList names = QDir(QFile::decodeName(written.held().through_descriptor().c_str()))
                                  .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        placed.failure =
            place_one(written, QFile::encodeName(name).toStdString(), folder, record, placed);
        if (placed.failure)
            break;
        ++placed.placed;
    }
    return placed;
}
