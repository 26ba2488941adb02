#include "report.h"

#include "tasklog/task_entry.h"

#include <QHash>
#include <algorithm>

namespace {

constexpr int DATE_FIELD = 0;
constexpr int TOTAL_FIELD = 3;
constexpr int TEXT_FIELD = 4;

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

Report collect_report(LoadedLog log, const ReportRange& range, const QDateTime& now) {
    Report report;
    report.bytes = std::move(log.bytes);
    report.skipped_lines = log.parsed.skipped_lines;
    report.read_error = log.error;
    const QByteArrayView bytes(report.bytes);
    const QList<LineSpan>& rows = log.parsed.rows;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QByteArrayView line = bytes.sliced(rows[row].offset, rows[row].length);
        const std::optional<QDate> date = parse_date(line_field(line, DATE_FIELD));
        if (!date) {
            ++report.unreadable_entries;
            continue;
        }
        if (!range.contains(*date))
            continue;
        const bool running = row == log.parsed.running_row;
        const std::optional<qint64> msecs = running ? elapsed_msecs(parse_line(line), now)
                                                    : parse_total(line_field(line, TOTAL_FIELD));
        if (!msecs) {
            ++report.unreadable_entries;
            continue;
        }
        report.entries.append({*date, rows[row], floor_seconds(*msecs), running});
    }
    std::stable_sort(report.entries.begin(), report.entries.end(),
                     [](const ReportEntry& a, const ReportEntry& b) { return a.date < b.date; });
    return report;
}

QList<DaySum> day_sums(const Report& report) {
    QList<DaySum> days;
    for (qsizetype index = 0; index < report.entries.size(); ++index) {
        const ReportEntry& entry = report.entries[index];
        if (days.isEmpty() || days.last().date != entry.date)
            days.append({entry.date, index, 0, 0});
        ++days.last().count;
        days.last().seconds += entry.seconds;
    }
    return days;
}

QList<TextSum> text_sums(const Report& report) {
    // Summed by the field's bytes first: a million entries need no decoding,
    // only the few distinct texts do.
    QHash<QByteArrayView, TextSum> by_field;
    for (const ReportEntry& entry : report.entries) {
        TextSum& sum = by_field[line_field(report.line(entry), TEXT_FIELD)];
        sum.seconds += entry.seconds;
        ++sum.entries;
        sum.running = sum.running || entry.running;
        sum.negative = sum.negative || entry.seconds < 0;
    }
    QHash<QString, TextSum> by_text;
    for (auto field = by_field.cbegin(); field != by_field.cend(); ++field) {
        const QString text = QString::fromUtf8(field.key()).trimmed();
        TextSum& sum = by_text[text];
        sum.text = text;
        sum.seconds += field->seconds;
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
        total += entry.seconds;
    return total;
}
