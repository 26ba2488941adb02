// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_command.h"

#include "command/command_texts.h"
#include "command/report_status.h"
#include "logfile/settings_file.h"
#include "report/billed_entries.h"
#include "report/log_lookup.h"
#include "report/report_amounts.h"
#include "report/report_options.h"
#include "report/report_output.h"
#include "report/report_request.h"
#include "report/report_rounding.h"
#include "report/report_settings.h"
#include "report/report_texts.h"
#include "report/worktime_command.h"
#include "wording/visible_text.h"
#include "wording/wording.h"

#include <cerrno>
#include <cstring>

namespace {

// Standard error: what the report said before it failed, then why.
ReportOutcome failed(int exit_code, QByteArray err, ReportStatus status, const QStringList& why) {
    for (const QString& sentence : why)
        err += said_line(sentence);
    status.failure = why;
    return {exit_code, {}, err, status};
}

ReportOutcome usage_error(const QString& text) {
    return failed(EXIT_USAGE_OR_FILE, {}, {},
                  {text, command_texts::help_hint(report_texts::PROGRAM)});
}

wording::SkippedLines skipped_of(const RangeEntries& report) {
    return {report.skipped_lines, report.lines_not_utf8.size(),
            report.lines_not_utf8.first(
                std::min(report.lines_not_utf8.size(), wording::MOST_LINES_NAMED)),
            report.unreadable_entries};
}

// What every report says before its result: the files read, what of the log
// was skipped or left out, and each group's rate that found no entries, most
// likely a misspelt group.
ReportOutcome diagnostics(const LogLookup& log, const QByteArray& settings_line) {
    ReportOutcome said;
    said.err = said_line(report_texts::log_read(visible_absolute_path(log.path))) + settings_line;
    const RangeEntries& report = log.reading.report;
    said.status.skipped = skipped_of(report);
    said.status.rates_without_entries = rates_without_entries(report);
    if (said.status.skipped.total() > 0)
        said.err += said_line(report_texts::skipped(said.status.skipped));
    if (report.left_out.entries > 0) {
        QList<std::pair<QString, qint64>> texts;
        for (const auto& [text, seconds] : report.left_out.texts)
            texts.append({visible_text(text), seconds});
        said.err += said_line(report_texts::left_out(report.left_out.entries, texts));
    }
    for (const QString& group : said.status.rates_without_entries)
        said.err += said_line(report_texts::rate_without_entries(group));
    return said;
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
    // The working-time record has its own way before the views.
    case ReportRequest::View::WorkTime:
    case ReportRequest::View::PerDay:
        break;
    }
    return csv ? days_csv(report) : days_text(report, request.range);
}

// Nothing on standard output: the workbook is the report, its name goes to
// standard error after the log's.
ReportOutcome workbook(const ReportRequest& request, const LogLookup& log, ReportOutcome said,
                       const ReportContext& context) {
    return workbook_written_by(
        request, log, std::move(said),
        [&](const std::filesystem::path& file, const std::filesystem::path& folder) {
            return context.write_workbook(log.reading.report, request.range, file, folder);
        });
}

// Nothing on standard output either: a line for each timesheet written, the
// last one why the next was not.
ReportOutcome pdfs_written(TimesheetsWritten written, ReportOutcome said) {
    said.status.timesheets = written.written;
    const QStringList why = written.failed ? QStringList{written.lines.takeLast()} : QStringList{};
    for (const QString& line : written.lines)
        said.err += said_line(line);
    if (written.failed)
        return failed(EXIT_OUTPUT_FAILED, said.err, said.status, why);
    return said;
}

// A bill is recorded only once its report is written; a view for standard
// output is given only once its bill is recorded, as it may go to the client.
ReportOutcome with_bill_recorded(ReportOutcome said, const LogLookup& log, const BillsRead& bills,
                                 const ReportRequest& request, const QDateTime& now) {
    if (said.exit_code != EXIT_REPORTED)
        return said;
    BillRecorded recorded = record_bill(log.path, bills, log.reading.report, request, now);
    const QStringList why =
        recorded.failed ? QStringList{recorded.lines.takeLast()} : QStringList{};
    for (const QString& line : recorded.lines)
        said.err += said_line(line);
    if (recorded.failed)
        return failed(EXIT_OUTPUT_FAILED, said.err, said.status, why);
    return said;
}

ReportOutcome timesheets(const ReportRequest& request, const LogLookup& log, ReportOutcome said,
                         const ReportContext& context) {
    return pdfs_written(context.write_timesheets(log.reading.report, request,
                                                 log_and_its_files(log.path, log.reading.log.stamp),
                                                 context.now.date()),
                        std::move(said));
}

struct WithSettings {
    ParsedRequest parsed;
    // The line on standard error that names the settings file read.
    QByteArray read_line;
    // The end of a report whose settings cannot be read or used.
    std::optional<ReportOutcome> failure;
    SettingsPlaces places = {};
};

WithSettings with_settings(const QList<QByteArray>& arguments, const ParsedRequest& parsed,
                           const ReportContext& context) {
    if (!parsed.request.reads_settings || !context.settings_file)
        return {parsed, {}, std::nullopt};
    const QString shown = visible_path(*context.settings_file);
    const SettingsFileContent file = read_settings_file(*context.settings_file);
    const auto fail = [&](const QString& why) {
        return WithSettings{parsed, {}, failed(EXIT_USAGE_OR_FILE, {}, {}, {why})};
    };
    if (file.error)
        return fail(report_texts::settings_unreadable(shown, *file.error));
    if (!file.exists)
        return {parsed, {}, std::nullopt};
    const SettingsRequest applied = apply_settings(arguments, file.bytes, context.now.date());
    if (applied.error)
        return fail(report_texts::settings_refused(shown, applied.error->line,
                                                   visible_text(applied.error->why)));
    return {applied.parsed,
            said_line(report_texts::settings_read(shown)),
            std::nullopt,
            {shown, applied.value_lines}};
}

ReportOutcome work_time(const ReportRequest& request, const LogLookup& log,
                        const WithSettings& settings, const ReportContext& context) {
    const auto printed_form = [&](const WorkTimeReport& report, ReportOutcome said) {
        return pdfs_written(
            context.write_work_time_pdf(report, request,
                                        log_and_its_files(log.path, log.reading.log.stamp)),
            std::move(said));
    };
    return work_time_result(request, log, diagnostics(log, settings.read_line), settings.places,
                            context.now, {printed_form, context.write_work_time_workbook});
}

ReportOutcome reported(const ParsedRequest& parsed, const QList<QByteArray>& arguments,
                       const ReportContext& context) {
    if (parsed.usage_error)
        return usage_error(*parsed.usage_error);
    if (parsed.request.action == ReportRequest::Action::Help)
        return {EXIT_REPORTED, help_text().toUtf8(), {}, {}};
    if (parsed.request.action == ReportRequest::Action::Version)
        return {EXIT_REPORTED, wording::version(report_texts::PROGRAM), {}, {}};
    const WithSettings settings = with_settings(arguments, parsed, context);
    if (settings.failure)
        return *settings.failure;
    if (settings.parsed.usage_error)
        return usage_error(*settings.parsed.usage_error);
    const ReportRequest& request = settings.parsed.request;
    LogLookup log =
        look_up_log(request.file, range_to_read(request), context.now, context.menu_folder);
    if (log.failure)
        return failed(EXIT_USAGE_OR_FILE, {}, {}, {*log.failure});
    if (request.view == ReportRequest::View::WorkTime)
        return work_time(request, log, settings, context);
    RangeEntries& report = log.reading.report;
    const BillsRead bills = read_bills(log.path, report, request);
    if (request.filter.filters())
        leave_out_entries(report, request.filter);
    if (request.round_minutes > 0)
        round_entries(report, request.round_minutes, request.round_per);
    report.rates = request.rates;
    QByteArray read_lines = settings.read_line;
    for (const QString& note : bills.notes)
        read_lines += said_line(note);
    ReportOutcome said = diagnostics(log, read_lines);
    if (request.bill)
        if (const std::optional<QString> refusal = take_bill(report, bills, request))
            return failed(EXIT_OUTPUT_FAILED, said.err, said.status, {*refusal});
    if (request.format == ReportRequest::Format::Workbook)
        said = workbook(request, log, said, context);
    else if (request.format == ReportRequest::Format::Timesheet ||
             request.format == ReportRequest::Format::Timesheets)
        said = timesheets(request, log, said, context);
    else
        said.out = view(request, log.reading.report);
    return request.bill ? with_bill_recorded(std::move(said), log, bills, request, context.now)
                        : said;
}

// Standard output last, so that a failure to write it is said after the rest.
int print(ReportOutcome result, CommandOutput& output, std::optional<int> status_fd) {
    output.err(result.err);
    if (!output.out(result.out) || !output.out_kept()) {
        const QString why =
            report_texts::output_failed(QString::fromLocal8Bit(std::strerror(errno)));
        result = failed(EXIT_OUTPUT_FAILED, {}, result.status, {why});
        output.err(result.err);
    }
    if (status_fd)
        send_status(*status_fd, result.status);
    return result.exit_code;
}

} // namespace

int run_report(const QList<QByteArray>& arguments, const ReportContext& context,
               CommandOutput& output) {
    const ParsedRequest parsed = parse_request(arguments, context.now.date());
    return print(reported(parsed, arguments, context), output, parsed.request.status_fd);
}

QByteArray said_line(const QString& text) {
    return QByteArray(report_texts::PROGRAM) + ": " + text.toUtf8() + '\n';
}

ReportOutcome workbook_written_by(const ReportRequest& request, const LogLookup& log,
                                  ReportOutcome said, const OutputWriter& write) {
    const QString shown = visible_absolute_path(request.workbook);
    if (const std::optional<OutputFailure> failure = write_into_place(
            request.workbook, log_and_its_files(log.path, log.reading.log.stamp), write))
        return failed(EXIT_OUTPUT_FAILED, said.err, said.status,
                      {report_texts::output_not_written(shown, *failure)});
    said.status.workbook = shown;
    said.err += said_line(report_texts::workbook_written(shown));
    return said;
}
