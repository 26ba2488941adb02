// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "tasklog/task_entry.h"

#include <algorithm>
#include <limits>
#include <vector>


// A log near its size limit, full of the largest totals the window can write,
// could overflow a sum; it stops at the end of the range instead.
qint64 add_saturating(qint64 sum, qint64 seconds) {
    qint64 result = 0;
    if (__builtin_add_overflow(sum, seconds, &result))
        return seconds > 0 ? std::numeric_limits<qint64>::max()
                           : std::numeric_limits<qint64>::min() + 1;
    return result;
}

QByteArrayView RangeEntries::line(const ReportEntry& entry) const {
    return bytes.view().sliced(entry.line.offset, entry.line.length);
}

QString RangeEntries::field(const ReportEntry& entry, int field) const {
    return QString::fromUtf8(line_field(line(entry), field));
}

QString RangeEntries::text(const ReportEntry& entry) const {
    return field(entry, TEXT_FIELD).trimmed();
}

QByteArrayView RangeEntries::text_field(const ReportEntry& entry) const {
    return line_field(line(entry), TEXT_FIELD);
}

namespace {

// Keeps one row of the range; the running row counts up to `now`.
void keep_entry(RangeEntries& report, QDate date, qsizetype row, LineSpan span, bool is_running,
                const QDateTime& now) {
    const QByteArrayView line = report.bytes.view().sliced(span.offset, span.length);
    const std::optional<qint64> msecs = is_running ? elapsed_msecs(parse_line(line), now)
                                                   : parse_total(line_field(line, TOTAL_FIELD));
    if (!msecs) {
        ++report.unreadable_entries;
        return;
    }
    const qint64 seconds = floor_seconds(*msecs);
    report.entries.append({date, row, span, seconds, is_running, 0, seconds});
}

} // namespace

ReportReading read_report(const std::filesystem::path& path, const ReportRange& range,
                          const QDateTime& now) {
    // The window stops at the first line that is not UTF-8, so that it never
    // saves a log it could not show whole. A report only reads: it leaves
    // such lines out, and reads on.
    // Of the range's rows alone: a month of a long log is found from the
    // dates of its lines, and only its rows are indexed and read.
    ReadMode past_lines_not_utf8;
    past_lines_not_utf8.not_utf8 = NotUtf8::Skipped;
    past_lines_not_utf8.days = DatedRows{range.first, range.last};
    ReportReading reading{read_log(path, past_lines_not_utf8), {}};
    LogReading& log = reading.log;
    RangeEntries& report = reading.report;
    report.lines_not_utf8 = log.index.lines_not_utf8;
    // The entries point into the log's bytes as read: copying a million lines
    // would touch as much memory again.
    report.bytes = std::move(log.bytes);
    report.entries.reserve(log.index.rows.size());
    for (qsizetype row = 0; row < log.index.rows.size(); ++row) {
        const LineSpan span = log.index.rows.at(row);
        const QByteArrayView line = report.bytes.view().sliced(span.offset, span.length);
        const std::optional<QDate> date = parse_date(line_field(line, DATE_FIELD));
        if (!date)
            ++report.unreadable_entries;
        else if (range.contains(*date))
            keep_entry(report, *date, row, span, row == log.index.running_row, now);
    }
    report.skipped_lines = log.index.skipped_lines;
    report.unreadable_entries += log.undated_rows;
    // Its rows are in the entries now.
    log.index = ParsedLog();
    // Rows of a day in the order of the log; a log is nearly always in order.
    const auto by_date_and_row = [](const ReportEntry& a, const ReportEntry& b) {
        return a.date != b.date ? a.date < b.date : a.row < b.row;
    };
    if (!std::is_sorted(report.entries.begin(), report.entries.end(), by_date_and_row))
        std::sort(report.entries.begin(), report.entries.end(), by_date_and_row);
    number_texts(report);
    return reading;
}

QList<DaySum> day_sums(const RangeEntries& report) {
    QList<DaySum> days;
    for (qsizetype index = 0; index < report.entries.size(); ++index) {
        const ReportEntry& entry = report.entries[index];
        if (days.isEmpty() || days.last().date != entry.date)
            days.append({entry.date, index, 0, 0, 0});
        DaySum& day = days.last();
        ++day.count;
        day.seconds = add_saturating(day.seconds, entry.seconds);
        day.exact_seconds = add_saturating(day.exact_seconds, entry.exact_seconds);
    }
    return days;
}

int TextNumbers::number(QByteArrayView field) {
    if (const auto known = by_field.constFind(field); known != by_field.cend())
        return *known;
    const QString text = QString::fromUtf8(field).trimmed();
    int number = by_text.value(text, -1);
    if (number < 0) {
        number = int(texts.size());
        texts.append(text);
        by_text.insert(text, number);
    }
    by_field.insert(field, number);
    return number;
}

void number_texts(RangeEntries& report) {
    for (ReportEntry& entry : report.entries)
        entry.text = report.texts.number(report.text_field(entry));
}

QList<TextSum> text_sums(const RangeEntries& report) {
    QList<TextSum> sums(report.texts.size());
    for (const ReportEntry& entry : report.entries) {
        TextSum& sum = sums[entry.text];
        sum.text = report.texts.text(entry.text);
        sum.seconds = add_saturating(sum.seconds, entry.seconds);
        sum.exact_seconds = add_saturating(sum.exact_seconds, entry.exact_seconds);
        ++sum.entries;
        sum.running = sum.running || entry.running;
        sum.negative = sum.negative || entry.seconds < 0;
    }
    // Texts of entries left out have no sum.
    sums.removeIf([](const TextSum& sum) { return sum.entries == 0; });
    std::sort(sums.begin(), sums.end(), [](const TextSum& a, const TextSum& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.text < b.text;
    });
    return sums;
}

namespace {

// Each text is matched once, however many entries it has.
std::vector<bool> kept_texts(const RangeEntries& report, const TextFilter& filter) {
    std::vector<bool> kept;
    for (int number = 0; number < report.texts.size(); ++number)
        kept.push_back(filter.keeps(report.texts.text(number)));
    return kept;
}

} // namespace

void leave_out_entries(RangeEntries& report, const TextFilter& filter) {
    report.filter = filter;
    const std::vector<bool> kept = kept_texts(report, filter);
    QHash<int, qint64> left_out_seconds;
    qsizetype kept_entries = 0;
    for (const ReportEntry& entry : report.entries) {
        if (kept[std::size_t(entry.text)]) {
            report.entries[kept_entries++] = entry;
            continue;
        }
        qint64& seconds = left_out_seconds[entry.text];
        seconds = add_saturating(seconds, entry.exact_seconds);
        ++report.left_out.entries;
    }
    report.entries.truncate(kept_entries);
    for (auto text = left_out_seconds.cbegin(); text != left_out_seconds.cend(); ++text)
        report.left_out.texts.append({report.texts.text(text.key()), text.value()});
    std::sort(report.left_out.texts.begin(), report.left_out.texts.end(),
              [](const auto& a, const auto& b) {
                  return a.second != b.second ? a.second > b.second : a.first < b.first;
              });
}

qint64 total_seconds(const RangeEntries& report) {
    qint64 total = 0;
    for (const ReportEntry& entry : report.entries)
        total = add_saturating(total, entry.seconds);
    return total;
}

qint64 exact_total_seconds(const RangeEntries& report) {
    qint64 total = 0;
    for (const ReportEntry& entry : report.entries)
        total = add_saturating(total, entry.exact_seconds);
    return total;
}
