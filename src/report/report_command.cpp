// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_command.h"

#include "report/billed_entries.h"
#include "report/log_lookup.h"
#include "report/report_amounts.h"
#include "report/report_options.h"
#include "report/report_output.h"
#include "logfile/settings_file.h"
#include "report/report_request.h"
#include "report/report_rounding.h"
#include "report/report_settings.h"
#include "report/report_texts.h"
#include "report/report_workbook.h"
#include "wording/visible_text.h"
#include "wording/wording.h"

namespace {

QByteArray message(const QString& text) {
    return QByteArray(report_texts::PROGRAM) + ": " + text.toUtf8() + '\n';
}

ReportResult usage_error(const QString& text) {
    return {EXIT_USAGE_OR_FILE, {}, message(text) + message(report_texts::HELP_HINT)};
}

QString absolute_path(const std::filesystem::path& path) {
    std::error_code no_current_folder;
    const std::filesystem::path absolute = std::filesystem::absolute(path, no_current_folder);
    return visible_path(no_current_folder ? path : absolute.lexically_normal());
}

// Standard error of a report: the files read, what of the log was left out,
// and each group's rate that found no entries, most likely a misspelt group.
QByteArray diagnostics(const LogLookup& log, const QByteArray& settings_line) {
    QByteArray err = message(report_texts::log_read(absolute_path(log.path))) + settings_line;
    const RangeEntries& report = log.reading.report;
    if (report.skipped_lines + report.lines_not_utf8.size() + report.unreadable_entries > 0)
        err += message(report_texts::skipped(report.skipped_lines, report.lines_not_utf8,
                                             report.unreadable_entries));
    if (report.left_out.entries > 0) {
        QList<std::pair<QString, qint64>> texts;
        for (const auto& [text, seconds] : report.left_out.texts)
            texts.append({visible_text(text), seconds});
        err += message(report_texts::left_out(report.left_out.entries, texts));
    }
    for (const QString& group : rates_without_entries(report))
        err += message(report_texts::rate_without_entries(group));
    return err;
}

QByteArray view(const ReportRequest& request, const RangeEntries& report) {
    const bool csv = request.format == ReportRequest::Format::Csv;
    switch (request.view) {
    case ReportRequest::View::PerText:
        return csv ? texts_csv(report) : texts_text(report, request.range);
    case ReportRequest::View::Grid:
        return csv ? grid_csv(report) : grid_text(report, request.range);
    case ReportRequest::View::GridPerGroup:
        return csv ? grid_csv(report, GridRows::PerGroup)
                   : grid_text(report, request.range, GridRows::PerGroup);
    case ReportRequest::View::PerGroup:
        return csv ? groups_csv(report) : groups_text(report, request.range);
    case ReportRequest::View::PerDay:
        break;
    }
    return csv ? days_csv(report) : days_text(report, request.range);
}

// Nothing on standard output: the workbook is the report, its name goes to
// standard error after the log's.
ReportResult workbook(const ReportRequest& request, const LogLookup& log,
                      const QByteArray& settings_line) {
    const QString shown = absolute_path(request.workbook);
    if (const std::optional<OutputFailure> failure = write_into_place(
            request.workbook, log_and_its_files(log.path, log.reading.log.file),
            [&](const std::filesystem::path& file, const std::filesystem::path& folder) {
                return write_workbook(log.reading.report, request.range, file, folder);
            }))
        return {EXIT_OUTPUT_FAILED, {},
                diagnostics(log, settings_line) +
                    message(report_texts::output_not_written(shown, *failure))};
    return {EXIT_REPORTED, {},
            diagnostics(log, settings_line) + message(report_texts::workbook_written(shown))};
}

// Nothing on standard output either: a line for each timesheet written.
ReportResult timesheets(const ReportRequest& request, const LogLookup& log,
                        const QByteArray& settings_line, const ReportContext& context) {
    const TimesheetsWritten written = context.write_timesheets(
        log.reading.report, request, log_and_its_files(log.path, log.reading.log.file),
        context.now.date());
    QByteArray err = diagnostics(log, settings_line);
    for (const QString& line : written.lines)
        err += message(line);
    return {written.failed ? EXIT_OUTPUT_FAILED : EXIT_REPORTED, {}, err};
}

// A bill is recorded only once its report is written; a view for standard
// output is given only once its bill is recorded, as it may go to the client.
ReportResult with_bill_recorded(ReportResult result, const LogLookup& log, const BillsRead& bills,
                                const ReportRequest& request, const QDateTime& now) {
    if (result.exit_code != EXIT_REPORTED)
        return result;
    const BillRecorded recorded = record_bill(log.path, bills, log.reading.report, request, now);
    for (const QString& line : recorded.lines)
        result.err += message(line);
    if (recorded.failed)
        return {EXIT_OUTPUT_FAILED, {}, result.err};
    return result;
}

struct WithSettings {
    ParsedRequest parsed;
    // The line on standard error that names the settings file read.
    QByteArray read_line;
    // The end of a report whose settings cannot be read or used.
    std::optional<ReportResult> failure;
};

WithSettings with_settings(const QList<QByteArray>& arguments, const ParsedRequest& parsed,
                           const ReportContext& context) {
    if (!parsed.request.reads_settings || !context.settings_file)
        return {parsed, {}, std::nullopt};
    const QString shown = visible_path(*context.settings_file);
    const SettingsFileContent file = read_settings_file(*context.settings_file);
    const auto fail = [&](const QString& why) {
        return WithSettings{parsed, {}, ReportResult{EXIT_USAGE_OR_FILE, {}, message(why)}};
    };
    if (file.error)
        return fail(report_texts::settings_unreadable(shown, *file.error));
    if (!file.exists)
        return {parsed, {}, std::nullopt};
    const SettingsRequest applied = apply_settings(arguments, file.bytes, context.now.date());
    if (applied.error)
        return fail(report_texts::settings_refused(shown, applied.error->line,
                                                   visible_text(applied.error->why)));
    return {applied.parsed, message(report_texts::settings_read(shown)), std::nullopt};
}

} // namespace

ReportResult run_report(const QList<QByteArray>& arguments, const ReportContext& context) {
    const ParsedRequest parsed = parse_request(arguments, context.now.date());
    if (parsed.usage_error)
        return usage_error(*parsed.usage_error);
    if (parsed.request.action == ReportRequest::Action::Help)
        return {EXIT_REPORTED, help_text().toUtf8(), {}};
    if (parsed.request.action == ReportRequest::Action::Version)
        return {EXIT_REPORTED, wording::version(report_texts::PROGRAM), {}};
    const WithSettings settings = with_settings(arguments, parsed, context);
    if (settings.failure)
        return *settings.failure;
    if (settings.parsed.usage_error)
        return usage_error(*settings.parsed.usage_error);
    const ReportRequest& request = settings.parsed.request;
    LogLookup log = look_up_log(request.file, request.range, context.now, context.menu_folder);
    if (log.failure)
        return {EXIT_USAGE_OR_FILE, {}, message(*log.failure)};
    RangeEntries& report = log.reading.report;
    const BillsRead bills = read_bills(log.path, report, request);
    if (request.filter.filters())
        leave_out_entries(report, request.filter);
    if (request.round_minutes > 0)
        round_entries(report, request.round_minutes, request.round_per);
    report.rates = request.rates;
    QByteArray read_lines = settings.read_line;
    for (const QString& note : bills.notes)
        read_lines += message(note);
    if (request.bill)
        if (const std::optional<QString> refusal = take_bill(report, bills, request))
            return {EXIT_OUTPUT_FAILED, {}, diagnostics(log, read_lines) + message(*refusal)};
    ReportResult result;
    if (request.format == ReportRequest::Format::Workbook)
        result = workbook(request, log, read_lines);
    else if (request.format == ReportRequest::Format::Timesheet ||
             request.format == ReportRequest::Format::Timesheets)
        result = timesheets(request, log, read_lines, context);
    else
        result = {EXIT_REPORTED, view(request, log.reading.report), diagnostics(log, read_lines)};
    return request.bill ? with_bill_recorded(std::move(result), log, bills, request, context.now)
                        : result;
}
