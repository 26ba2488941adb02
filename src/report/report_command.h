// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/command_main.h"
#include "command/command_output.h"
#include "command/report_status.h"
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
// why one was not, each a sentence of the report's standard error, and the
// paths written, as the lines show them.
struct TimesheetsWritten {
    QStringList lines;
    QStringList written;
    bool failed = false;
};
// Writes --pdf's or --pdf-je-gruppe's timesheets of the report as it is
// counted, never over a file of `kept`, made on `made`. A library on Qt's
// GUI does it, which the report's own library does not link.
using TimesheetWriter =
    std::function<TimesheetsWritten(const RangeEntries& report, const ReportRequest& request,
                                    const std::vector<KeptFile>& kept, QDate made)>;

struct WorkTimeReport;
// Writes the working-time record as --pdf's printed form, never over a file
// of `kept`; on the same library as the timesheets.
using WorkTimePdfWriter = std::function<TimesheetsWritten(
    const WorkTimeReport& report, const ReportRequest& request, const std::vector<KeptFile>& kept)>;

// Writes --xlsx's workbook of the report as it is counted into `file`, the
// library's temporary files in `folder`; report_workbook.h says what it holds.
using WorkbookWriter = std::function<std::optional<OutputFailure>(
    const RangeEntries& report, const ReportRange& range, const std::filesystem::path& file,
    const std::filesystem::path& folder)>;
// The same for the working-time record's workbook.
using WorkTimeWorkbookWriter = std::function<std::optional<OutputFailure>(
    const WorkTimeReport& report, const std::filesystem::path& file,
    const std::filesystem::path& folder)>;

struct ReportContext {
    // The wall clock: "today" for the range shortcuts, "now" for a running entry.
    QDateTime now;
    // The folder the menu entry starts Pensumo in, or why there is none.
    MenuFolder menu_folder;
    // Where the settings file would be; nothing where there is no such place.
    std::optional<std::filesystem::path> settings_file = std::nullopt;
    // Needed for --pdf and --pdf-je-gruppe alone.
    TimesheetWriter write_timesheets = nullptr;
    // Needed for --arbeitszeit --pdf alone.
    WorkTimePdfWriter write_work_time_pdf = nullptr;
    // Needed for --xlsx alone, the first without --arbeitszeit, the second
    // with it.
    WorkbookWriter write_workbook = nullptr;
    WorkTimeWorkbookWriter write_work_time_workbook = nullptr;
};

// What a report prints, and what it tells the program that started it,
// before it is printed.
struct ReportOutcome {
    int exit_code = EXIT_DONE;
    QByteArray out;
    QByteArray err;
    ReportStatus status;
};

inline constexpr int EXIT_REPORTED = EXIT_DONE;
// The view, the workbook or a timesheet could not be written.
inline constexpr int EXIT_OUTPUT_FAILED = 1;
inline constexpr int EXIT_USAGE_OR_FILE = EXIT_FAILED;

struct LogLookup;

// A line of the report's standard error, its name before it.
QByteArray said_line(const QString& text);
// The workbook `write` fills, at --xlsx's name and never over the log or its
// files; its name, or why it was not written, goes to standard error after
// what `said` holds.
ReportOutcome workbook_written_by(const ReportRequest& request, const LogLookup& log,
                                  ReportOutcome said, const OutputWriter& write);

// The whole of pensumo-bericht: `arguments` as the program receives them, its
// first one the program's name, as bytes, since a file name need not be
// UTF-8. Reads the settings file and the log, never writes or locks them;
// with --xlsx it writes the workbook, with --pdf or --pdf-je-gruppe the
// timesheets, and nothing else. Writes what it prints into `output`,
// standard error first, and returns its exit code.
int run_report(const QList<QByteArray>& arguments, const ReportContext& context,
               CommandOutput& output);
