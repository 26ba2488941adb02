// SPDX-License-Identifier: GPL-3.0-or-later
#include "worktime_command.h"

#include "report/output_file.h"
#include "report/report_billing.h"
#include "report/report_options.h"
#include "report/report_texts.h"
#include "report/worktime_report.h"
#include "report/worktime_texts.h"
#include "wording/visible_text.h"

#include <algorithm>

namespace {

bool matches_some_day(const QString& pattern, const WorkTimeReport& report,
                      const RangeEntries& read) {
    return std::any_of(read.entries.begin(), read.entries.end(), [&](const ReportEntry& entry) {
        return entry.date >= report.first && entry.date <= report.last &&
               matches_pattern(pattern, read.texts.text(entry.text));
    });
}

// A pattern that matches nothing is most likely misspelt, or a month
// without a sick day: a note, no error.
void unmatched_patterns(const WorkTimeReport& report, const RangeEntries& read,
                        const SettingsPlaces& places, ReportOutcome& said) {
    const WorkRules& rules = report.request.rules;
    for (const auto& [name, patterns] :
         {std::pair{option_names::BREAKS, rules.break_patterns},
          std::pair{option_names::LEAVE, rules.leave_patterns},
          std::pair{option_names::SICKNESS, rules.sickness_patterns}}) {
        const QList<qsizetype> lines = places.value_lines.value(name);
        for (qsizetype at = 0; at < patterns.size(); ++at) {
            if (matches_some_day(patterns[at], report, read))
                continue;
            said.status.patterns_matching_nothing.append({name, patterns[at]});
            const QString shown = visible_text(patterns[at]);
            said.err += said_line(
                at < lines.size() ? report_texts::settings_refused(
                                        places.file, lines[at],
                                        work_time_texts::pattern_matches_nothing(shown, name))
                                  : work_time_texts::pattern_matches_nothing(shown, dashed(name)));
        }
    }
}

ReportOutcome workbook(const ReportRequest& request, const LogLookup& log,
                       const WorkTimeReport& report, ReportOutcome said,
                       const WorkTimeWorkbookWriter& write) {
    return workbook_written_by(
        request, log, std::move(said),
        [&](const std::filesystem::path& file, const std::filesystem::path& folder) {
            return write(report, file, folder);
        });
}

} // namespace

ReportRange range_to_read(const ReportRequest& request) {
    return request.view == ReportRequest::View::WorkTime ? work_time_reading_range(request.range)
                                                         : request.range;
}

ReportOutcome work_time_result(const ReportRequest& request, const LogLookup& log,
                               ReportOutcome diagnostics, const SettingsPlaces& places,
                               const QDateTime& now, const WorkTimeOutputs& outputs) {
    const RangeEntries& read = log.reading.report;
    const WorkTimeReport report = work_time_report(read, request.range, request.work_time, now);
    ReportOutcome said = std::move(diagnostics);
    unmatched_patterns(report, read, places, said);
    switch (request.format) {
    case ReportRequest::Format::Workbook:
        return workbook(request, log, report, said, outputs.write_workbook);
    case ReportRequest::Format::Csv:
        said.out = work_time_csv(report);
        return said;
    case ReportRequest::Format::Timesheet:
        return outputs.printed_form(report, said);
    case ReportRequest::Format::Table:
    // The request refuses timesheets per group beside the record.
    case ReportRequest::Format::Timesheets:
        break;
    }
    said.out = work_time_text(report);
    return said;
}
