// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/output_file.h"
#include "report/report.h"
#include "report/worktime_request.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <filesystem>
#include <optional>

// The working-time record of a range as the report shows it.
struct WorkTimeReport {
    // The range as asked, for the head; the days the record has.
    ReportRange range;
    QDate first;
    QDate last;
    WorkTimeRequest request;
    WorkRecord record;
    // The day of the running entry, if it is in the range.
    std::optional<QDate> running_day;
};

// What the log is read for: the range and the week before it, whose last day
// with work gives the rest before the first day.
ReportRange work_time_reading_range(const ReportRange& range);

// The record of `range` from the entries read for it. An open range ends at
// the first and last entries; without any at all it is the day `now`.
WorkTimeReport work_time_report(const RangeEntries& read, const ReportRange& range,
                                const WorkTimeRequest& request, const QDateTime& now);

// A day's notes in the column Hinweis: its absence, its holiday, that its
// entry runs or ends on a later day, then what the Working Hours Act asks.
QStringList day_notes(const WorkTimeReport& report, const WorkDay& day);

// The head's lines under the title: the range, the state, the contract's
// targets and the patterns given.
QStringList work_time_head_lines(const WorkTimeReport& report);
// "Mo 02.03.2026".
QString work_day_label(QDate date);
// Beginn, Ende, Pausen, Arbeitszeit, Soll and Saldo of a day; a day with
// neither work nor target nor absence shows none.
QStringList work_day_figures(const WorkDay& day);
// The range's sums as they are named, the balances carried and new where
// one was carried.
struct WorkSum {
    QString label;
    QString value;
};
QList<WorkSum> work_time_sums(const WorkTimeReport& report);

// The record for the terminal or the printer: the head, a row a day, the
// range's sums and the lines to sign.
QByteArray work_time_text(const WorkTimeReport& report);
// The same rows for a spreadsheet, as the other views write CSV: a row a
// day, then the sums; times as 8:00, dates as 2026-03-02.
QByteArray work_time_csv(const WorkTimeReport& report);
// The sheet "Arbeitszeit" alone in a workbook: the record to print, sign and
// hand over, with no other view's texts or amounts beside it.
std::optional<OutputFailure> write_work_time_workbook(const WorkTimeReport& report,
                                                      const std::filesystem::path& path,
                                                      const std::filesystem::path& folder);
