// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_output.h"

#include "report/report_texts.h"
#include "report/visible_text.h"
#include "tasklog/task_entry.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr int START_FIELD = 1;
constexpr int END_FIELD = 2;
constexpr int TIME_WIDTH = 8;
const QString INDENT = QStringLiteral("  ");
const QString GAP = QStringLiteral("  ");

// A field of the log as the views show it.
QString shown_field(const Report& report, const ReportEntry& entry, int field) {
    return visible_text(report.field(entry, field));
}

QString total(qint64 seconds) {
    return format_total_seconds(seconds);
}

QString range_line(const ReportRange& range) {
    return report_texts::range_line(describe_range(range)) + u'\n';
}

QString grand_total_line(const Report& report) {
    const qint64 seconds = total_seconds(report);
    return report_texts::grand_total(total(seconds), decimal_hours(seconds),
                                     report.entries.size()) +
           u'\n';
}

// "[läuft]", "[negativ]" or both after a text; nothing when neither applies.
QString marks(bool running, bool negative) {
    QString text;
    if (running)
        text += QStringLiteral("  [") + report_texts::RUNNING + u']';
    if (negative)
        text += QStringLiteral("  [") + report_texts::NEGATIVE + u']';
    return text;
}

QString note(bool running, bool negative) {
    QStringList notes;
    if (running)
        notes << report_texts::RUNNING;
    if (negative)
        notes << report_texts::NEGATIVE;
    return notes.join(QStringLiteral(", "));
}

QString csv_text(const QString& text) {
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A field that is not free text goes unquoted, so that the spreadsheet reads a
// number as a number, unless a hand-edited log put a separator or quote in it.
QString csv_value(const QString& value) {
    const bool needs_quotes = value.contains(u';') || value.contains(u'"');
    return needs_quotes ? csv_text(value) : value;
}

QByteArray csv_lines(const QList<QStringList>& rows) {
    QByteArray bytes("\xef\xbb\xbf");
    for (const QStringList& row : rows) {
        bytes += row.join(u';').toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

QString decimal_hours(qint64 seconds) {
    const quint64 magnitude = seconds < 0 ? 0 - quint64(seconds) : quint64(seconds);
    // Hundredths of an hour are 36 seconds; from 18 seconds on, round up.
    const quint64 hundredths = magnitude / 36 + (magnitude % 36 >= 18 ? 1 : 0);
    return QStringLiteral("%1%2,%3")
        .arg(seconds < 0 && hundredths > 0 ? QStringLiteral("-") : QString())
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QByteArray days_text(const Report& report, const ReportRange& range) {
    const QList<DaySum> days = day_sums(report);
    qsizetype total_width = total(0).size();
    for (const ReportEntry& entry : report.entries)
        total_width = std::max(total_width, total(entry.seconds).size());
    for (const DaySum& day : days)
        total_width = std::max(total_width, total(day.seconds).size());

    QString text = range_line(range);
    if (days.isEmpty())
        text += u'\n' + report_texts::NO_ENTRIES + u'\n';
    for (const DaySum& day : days) {
        text += u'\n' + report_texts::long_date(day.date) + u'\n';
        for (qsizetype index = day.first; index < day.first + day.count; ++index) {
            const ReportEntry& entry = report.entries[index];
            const QString end =
                entry.running ? report_texts::RUNNING : shown_field(report, entry, END_FIELD);
            text += INDENT + shown_field(report, entry, START_FIELD).leftJustified(TIME_WIDTH) +
                    GAP + end.leftJustified(TIME_WIDTH) + GAP +
                    total(entry.seconds).rightJustified(total_width) + GAP +
                    visible_text(report.text(entry)) + marks(false, entry.seconds < 0) + u'\n';
        }
        text += INDENT + report_texts::DAY_SUM.leftJustified(2 * TIME_WIDTH + GAP.size()) + GAP +
                total(day.seconds).rightJustified(total_width) + u'\n';
    }
    text += u'\n' + grand_total_line(report);
    return text.toUtf8();
}

QByteArray texts_text(const Report& report, const ReportRange& range) {
    const QList<TextSum> sums = text_sums(report);
    qsizetype total_width = total(0).size();
    for (const TextSum& sum : sums)
        total_width = std::max(total_width, total(sum.seconds).size());
    const QString& entries_heading = report_texts::ENTRIES_HEADING;

    QString text = range_line(range) + u'\n';
    if (sums.isEmpty())
        text += report_texts::NO_ENTRIES + u'\n';
    else
        text += INDENT + report_texts::TIME_HEADING.rightJustified(total_width) + GAP +
                entries_heading + GAP + report_texts::TEXT_HEADING + u'\n';
    for (const TextSum& sum : sums)
        text += INDENT + total(sum.seconds).rightJustified(total_width) + GAP +
                QString::number(sum.entries).rightJustified(entries_heading.size()) + GAP +
                visible_text(sum.text) + marks(sum.running, sum.negative) + u'\n';
    text += u'\n' + grand_total_line(report);
    return text.toUtf8();
}

QByteArray days_csv(const Report& report) {
    QList<QStringList> rows{report_texts::DAYS_CSV_HEADER};
    for (const DaySum& day : day_sums(report)) {
        const QString date = day.date.toString(QLatin1String(DATE_FORMAT));
        for (qsizetype index = day.first; index < day.first + day.count; ++index) {
            const ReportEntry& entry = report.entries[index];
            rows.append(
                {report_texts::ENTRY_ROW, date, csv_value(shown_field(report, entry, START_FIELD)),
                 entry.running ? QString() : csv_value(shown_field(report, entry, END_FIELD)),
                 total(entry.seconds), decimal_hours(entry.seconds),
                 csv_text(visible_text(report.text(entry))),
                 note(entry.running, entry.seconds < 0)});
        }
        rows.append({report_texts::DAY_SUM_ROW, date, QString(), QString(), total(day.seconds),
                     decimal_hours(day.seconds), QString(), QString()});
    }
    const qint64 seconds = total_seconds(report);
    rows.append({report_texts::TOTAL_ROW, QString(), QString(), QString(), total(seconds),
                 decimal_hours(seconds), QString(), QString()});
    return csv_lines(rows);
}

QByteArray texts_csv(const Report& report) {
    QList<QStringList> rows{report_texts::TEXTS_CSV_HEADER};
    for (const TextSum& sum : text_sums(report))
        rows.append({report_texts::TEXT_ROW, csv_text(visible_text(sum.text)),
                     QString::number(sum.entries), total(sum.seconds), decimal_hours(sum.seconds),
                     note(sum.running, sum.negative)});
    const qint64 seconds = total_seconds(report);
    rows.append({report_texts::TOTAL_ROW, QString(), QString::number(report.entries.size()),
                 total(seconds), decimal_hours(seconds), QString()});
    return csv_lines(rows);
}
