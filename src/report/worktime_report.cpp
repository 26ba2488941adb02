// SPDX-License-Identifier: GPL-3.0-or-later
#include "worktime_report.h"

#include "report/report_range.h"
#include "report/report_texts.h"
#include "report/view_parts.h"
#include "report/worktime_texts.h"
#include "tasklog/line_format.h"
#include "wording/holiday_names.h"

#include <algorithm>

namespace texts = work_time_texts;

namespace {

// The rest before a range's first day reaches back over a weekend and a
// holiday or two.
constexpr int DAYS_READ_BEFORE = 7;

QString time_of_day(const std::optional<QDateTime>& reading) {
    return reading ? reading->time().toString(QStringLiteral("HH:mm")) : QString();
}

// The days of an open range end at the entries; without any, at `now`.
std::pair<QDate, QDate> record_days(const RangeEntries& read, const ReportRange& range,
                                    const QDateTime& now) {
    QDate first = range.first;
    QDate last = range.last;
    const bool any = !read.entries.isEmpty();
    if (!first.isValid())
        first = any ? read.entries[0].date : (last.isValid() ? last : now.date());
    if (!last.isValid())
        last = any ? std::max(first, read.entries[read.entries.size() - 1].date) : first;
    return {first, last};
}

} // namespace

ReportRange work_time_reading_range(const ReportRange& range) {
    return {range.first.isValid() ? range.first.addDays(-DAYS_READ_BEFORE) : range.first,
            range.last};
}

WorkTimeReport work_time_report(const RangeEntries& read, const ReportRange& range,
                                const WorkTimeRequest& request, const QDateTime& now) {
    WorkTimeReport report;
    report.request = request;
    QList<WorkEntry> entries;
    for (const ReportEntry& entry : read.entries) {
        if (const std::optional<WorkEntry> work = work_entry(parse_line(read.line(entry)), now))
            entries.append(*work);
        if (entry.running && range.contains(entry.date))
            report.running_day = entry.date;
    }
    const auto [first, last] = record_days(read, range, now);
    report.first = first;
    report.last = last;
    report.range = {first, last};
    // Entries read before the range count only for the rest of its first day.
    report.record =
        work_record(first, last, entries, request.rules, request.carried_balance_seconds);
    return report;
}

QStringList day_notes(const WorkTimeReport& report, const WorkDay& day) {
    QStringList notes;
    if (day.absence)
        notes << absence_name(*day.absence);
    if (day.holiday && !day.worked())
        notes << QStringLiteral("Feiertag: ") + wording::holiday_name(*day.holiday);
    if (report.running_day == day.date)
        notes << texts::RUNNING;
    if (day.end && day.end->date() > day.date)
        notes << texts::ends_on(day.end->date());
    for (const WorkNote& note : work_notes(day))
        notes << work_note_text(note, day.date);
    return notes;
}

namespace {

// The columns after the date, right-aligned, each this wide.
constexpr int DATE_WIDTH = 13;
constexpr std::array<int, 6> FIGURE_WIDTHS{6, 6, 8, 11, 7, 9};
constexpr int LABEL_WIDTH = 21;
constexpr int SUM_WIDTH = 9;
constexpr int SIGNATURE_WIDTH = 34;

QString text_row(const QString& date, const QStringList& figures, const QString& notes) {
    QString row = date.leftJustified(DATE_WIDTH);
    for (std::size_t at = 0; at < FIGURE_WIDTHS.size(); ++at)
        row += view_parts::GAP + figures.value(qsizetype(at)).rightJustified(FIGURE_WIDTHS[at]);
    row += view_parts::GAP + notes;
    while (row.endsWith(u' '))
        row.chop(1);
    return row + u'\n';
}

QString day_text(const WorkTimeReport& report, const WorkDay& day) {
    return text_row(work_day_label(day.date), work_day_figures(day),
                    day_notes(report, day).join(texts::NOTES_SEPARATOR));
}

qint64 break_sum(const WorkRecord& record) {
    qint64 sum = 0;
    for (const WorkDay& day : record.days)
        sum += day.break_seconds;
    return sum;
}

int days_worked(const WorkRecord& record) {
    return int(std::count_if(record.days.begin(), record.days.end(),
                             [](const WorkDay& day) { return day.worked(); }));
}

QString sum_line(const QString& label, const QString& value) {
    return (label + u':').leftJustified(LABEL_WIDTH) + value.rightJustified(SUM_WIDTH) + u'\n';
}

QString head_text(const WorkTimeReport& report) {
    return texts::TITLE + u'\n' + work_time_head_lines(report).join(u'\n') + u'\n';
}

QString sums_text(const WorkTimeReport& report) {
    QString sums;
    for (const WorkSum& sum : work_time_sums(report))
        sums += sum_line(sum.label, sum.value);
    return sums;
}

QString signatures_text() {
    const QString line = QString(SIGNATURE_WIDTH - 2, u'_');
    return u'\n' + QString(u'\n') + line + QString(4, u' ') + line + u'\n' +
           texts::EMPLOYEE_SIGNATURE.leftJustified(SIGNATURE_WIDTH + 2) +
           texts::EMPLOYER_SIGNATURE + u'\n';
}

} // namespace

QStringList work_time_head_lines(const WorkTimeReport& report) {
    const WorkRules& rules = report.request.rules;
    QStringList lines{report_texts::range_line(describe_range(report.range)),
                      texts::state_line(rules.state), texts::targets_line(rules.contract)};
    for (const auto& [kind, patterns] :
         {std::pair{texts::BREAKS_KIND, rules.break_patterns},
          std::pair{texts::LEAVE_KIND, rules.leave_patterns},
          std::pair{texts::SICKNESS_KIND, rules.sickness_patterns}})
        if (!patterns.isEmpty())
            lines << texts::patterns_line(kind, patterns);
    return lines;
}

QString work_day_label(QDate date) {
    return texts::short_weekday(date) + u' ' + report_texts::german_date(date);
}

QStringList work_day_figures(const WorkDay& day) {
    const bool counts = day.worked() || day.target_seconds > 0 || day.absence;
    QStringList figures;
    if (day.worked())
        figures << time_of_day(day.begin) << time_of_day(day.end)
                << work_clock(day.break_seconds) << work_clock(day.work_seconds);
    else
        figures << QString() << QString() << QString() << QString();
    figures << (day.target_seconds > 0 ? work_clock(day.target_seconds) : QString())
            << (counts ? work_clock(day.balance_seconds) : QString());
    return figures;
}

QList<WorkSum> work_time_sums(const WorkTimeReport& report) {
    const WorkRecord& record = report.record;
    QList<WorkSum> sums{
        {texts::DAYS_WORKED, QString::number(days_worked(record))},
        {texts::LEAVE_DAYS, QString::number(record.leave_days)},
        {texts::SICK_DAYS, QString::number(record.sick_days)},
        {texts::WORK_SUM, work_clock(record.work_seconds)},
        {texts::TARGET_SUM, work_clock(record.target_seconds)},
        {texts::BALANCE_SUM, work_clock(record.period_balance_seconds())}};
    if (report.request.balance_carried)
        sums << WorkSum{texts::CARRIED_SUM, work_clock(record.carried_balance_seconds)}
             << WorkSum{texts::NEW_BALANCE, work_clock(record.balance_seconds)};
    return sums;
}

QByteArray work_time_text(const WorkTimeReport& report) {
    QString text = head_text(report) + u'\n';
    const QStringList& headings = texts::COLUMNS;
    text += text_row(headings.first(), headings.sliced(1, 6), headings.last());
    for (const WorkDay& day : report.record.days)
        text += day_text(report, day);
    text += u'\n' + sums_text(report) + signatures_text();
    return text.toUtf8();
}

namespace {

// Our own words, quoted; nothing where there are none.
QString csv_note(const QString& note) {
    return note.isEmpty() ? QString() : view_parts::csv_text(note);
}

QStringList csv_day(const WorkTimeReport& report, const WorkDay& day) {
    return {texts::DAY_ROW,
            day.date.toString(Qt::ISODate),
            texts::short_weekday(day.date),
            time_of_day(day.begin),
            time_of_day(day.end),
            work_clock(day.break_seconds),
            work_clock(day.work_seconds),
            work_clock(day.target_seconds),
            work_clock(day.balance_seconds),
            csv_note(day_notes(report, day).join(texts::NOTES_SEPARATOR))};
}

// A row of the sums: its kind, and its figures in the columns of the days'.
QStringList csv_sum(const QString& kind, const QStringList& figures, const QString& note) {
    return QStringList{kind, {}, {}, {}, {}} + figures +
           QStringList{csv_note(note)};
}

} // namespace

QByteArray work_time_csv(const WorkTimeReport& report) {
    QByteArray csv("\xef\xbb\xbf");
    view_parts::append_csv_line(csv, texts::CSV_HEADER);
    for (const WorkDay& day : report.record.days)
        view_parts::append_csv_line(csv, csv_day(report, day));
    const WorkRecord& record = report.record;
    view_parts::append_csv_line(
        csv, csv_sum(texts::TOTAL,
                     {work_clock(break_sum(record)), work_clock(record.work_seconds),
                      work_clock(record.target_seconds),
                      work_clock(record.period_balance_seconds())},
                     texts::days_counted(days_worked(record), record.leave_days,
                                         record.sick_days)));
    if (report.request.balance_carried) {
        view_parts::append_csv_line(
            csv, csv_sum(texts::CARRIED_SUM,
                         {{}, {}, {}, work_clock(record.carried_balance_seconds)}, {}));
        view_parts::append_csv_line(
            csv, csv_sum(texts::NEW_BALANCE, {{}, {}, {}, work_clock(record.balance_seconds)}, {}));
    }
    return csv;
}
