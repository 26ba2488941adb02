// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/menu_folder.h"
#include "report/output_file.h"
#include "report/report.h"
#include "report/report_request.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>

// What writing the timesheets came to: a line for each file written and for
// why one was not, each a sentence of the report's standard error.
struct TimesheetsWritten {
    QStringList lines;
    bool failed = false;
};
// Writes --pdf's or --pdf-je-gruppe's timesheets of the report as it is
// counted, never over a file of `kept`, made on `made`. A library on Qt's
// GUI does it, which the report's own library does not link.
using TimesheetWriter =
    std::function<TimesheetsWritten(const RangeEntries& report, const ReportRequest& request,
                                    const std::vector<KeptFile>& kept, QDate made)>;

struct ReportContext {
    // The wall clock: "today" for the range shortcuts, "now" for a running entry.
    QDateTime now;
    // The folder the menu entry starts Pensumo in, or why there is none.
    MenuFolder menu_folder;
    // Where the settings file would be; nothing where there is no such place.
    std::optional<std::filesystem::path> settings_file = std::nullopt;
    // Needed for --pdf and --pdf-je-gruppe alone.
    TimesheetWriter write_timesheets = nullptr;
};

struct ReportResult {
    int exit_code = 0;
    QByteArray out;
    QByteArray err;
};

inline constexpr int EXIT_REPORTED = 0;
inline constexpr int EXIT_OUTPUT_FAILED = 1;
inline constexpr int EXIT_USAGE_OR_FILE = 2;

// The whole of pensumo-bericht but its input and output: `arguments` as the
// program receives them, its first one the program's name, as bytes, since a
// file name need not be UTF-8. Reads the settings file and the log, never
// writes or locks them; with --xlsx it writes the workbook, with --pdf or
// --pdf-je-gruppe the timesheets, and nothing else.
ReportResult run_report(const QList<QByteArray>& arguments, const ReportContext& context);
