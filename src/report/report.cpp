// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "tasklog/task_entry.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace {

constexpr int DATE_FIELD = 0;
constexpr int TOTAL_FIELD = 3;
constexpr int TEXT_FIELD = 4;

// A log near its size limit, full of the largest totals the window can write,
// could overflow a sum; it stops at the end of the range instead.
qint64 add_saturating(qint64 sum, qint64 seconds) {
    qint64 result = 0;
    if (__builtin_add_overflow(sum, seconds, &result))
        return seconds > 0 ? std::numeric_limits<qint64>::max()
                           : std::numeric_limits<qint64>::min() + 1;
    return result;
}

qint64 floor_seconds(qint64 msecs) {
    const qint64 seconds = msecs / 1000;
    return (msecs % 1000 != 0 && msecs < 0) ? seconds - 1 : seconds;
}

} // namespace

QByteArrayView Report::line(const ReportEntry& entry) const {
    return QByteArrayView(bytes).sliced(entry.line.offset, entry.line.length);
}

QString Report::field(const ReportEntry& entry, int field) const {
    return QString::fromUtf8(line_field(line(entry), field));
}

QString Report::text(const ReportEntry& entry) const {
    return field(entry, TEXT_FIELD).trimmed();
}

ReportReading read_report(const QString& path, const ReportRange& range, const QDateTime& now) {
    ReportReading reading;
    Report& report = reading.report;
    // The window's running row is the last one in the whole file, so the
    // running row of a block waits until a later block has one or the file ends.
    struct RunningCandidate {
        QDate date;
        qsizetype row;
        QByteArray line;
    };
    std::optional<RunningCandidate> running;

    const auto keep = [&](QDate date, qsizetype row, QByteArrayView line, bool is_running) {
        const std::optional<qint64> msecs = is_running ? elapsed_msecs(parse_line(line), now)
                                                       : parse_total(line_field(line, TOTAL_FIELD));
        if (!msecs) {
            ++report.unreadable_entries;
            return;
        }
        const LineSpan span{report.bytes.size(), line.size()};
        report.bytes.append(line);
        report.entries.append({date, row, span, floor_seconds(*msecs), is_running});
    };
    const auto visit = [&](const LogBlock& block) {
        const QList<LineSpan>& rows = block.parsed.rows;
        for (qsizetype index = 0; index < rows.size(); ++index) {
            const QByteArrayView line = block.bytes.sliced(rows[index].offset, rows[index].length);
            const qsizetype row = block.first_row + index;
            const bool is_running = index == block.parsed.running_row;
            if (is_running && running) {
                keep(running->date, running->row, running->line, false);
                running.reset();
            }
            const std::optional<QDate> date = parse_date(line_field(line, DATE_FIELD));
            if (!date) {
                ++report.unreadable_entries;
                continue;
            }
            if (!range.contains(*date))
                continue;
            if (is_running)
                running = RunningCandidate{*date, row, line.toByteArray()};
            else
                keep(*date, row, line, false);
        }
    };
    reading.log = scan_log_file(path, visit);
    if (running)
        keep(running->date, running->row, running->line, true);

    report.skipped_lines = reading.log.skipped_lines;
    if (reading.log.invalid_line)
        report.read_error = reading.log.error;
    // Rows of a day in the order of the log; a log is nearly always in order.
    const auto by_date_and_row = [](const ReportEntry& a, const ReportEntry& b) {
        return a.date != b.date ? a.date < b.date : a.row < b.row;
    };
    if (!std::is_sorted(report.entries.begin(), report.entries.end(), by_date_and_row))
        std::sort(report.entries.begin(), report.entries.end(), by_date_and_row);
    return reading;
}

QList<DaySum> day_sums(const Report& report) {
    QList<DaySum> days;
    for (qsizetype index = 0; index < report.entries.size(); ++index) {
        const ReportEntry& entry = report.entries[index];
        if (days.isEmpty() || days.last().date != entry.date)
            days.append({entry.date, index, 0, 0});
        ++days.last().count;
        days.last().seconds = add_saturating(days.last().seconds, entry.seconds);
    }
    return days;
}

QList<TextSum> text_sums(const Report& report) {
    // Summed by the field's bytes first: a million entries need no decoding,
    // only the few distinct texts do.
    QHash<QByteArrayView, TextSum> by_field;
    for (const ReportEntry& entry : report.entries) {
        TextSum& sum = by_field[line_field(report.line(entry), TEXT_FIELD)];
        sum.seconds = add_saturating(sum.seconds, entry.seconds);
        ++sum.entries;
        sum.running = sum.running || entry.running;
        sum.negative = sum.negative || entry.seconds < 0;
    }
    QHash<QString, TextSum> by_text;
    for (auto field = by_field.cbegin(); field != by_field.cend(); ++field) {
        const QString text = QString::fromUtf8(field.key()).trimmed();
        TextSum& sum = by_text[text];
        sum.text = text;
        sum.seconds = add_saturating(sum.seconds, field->seconds);
        sum.entries += field->entries;
        sum.running = sum.running || field->running;
        sum.negative = sum.negative || field->negative;
    }
    QList<TextSum> sums(by_text.cbegin(), by_text.cend());
    std::sort(sums.begin(), sums.end(), [](const TextSum& a, const TextSum& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.text < b.text;
    });
    return sums;
}

qint64 total_seconds(const Report& report) {
    qint64 total = 0;
    for (const ReportEntry& entry : report.entries)
        total = add_saturating(total, entry.seconds);
    return total;
}
