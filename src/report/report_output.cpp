// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_output.h"

#include "report/report_grid.h"
#include "report/report_texts.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr int TIME_WIDTH = 8;
constexpr QByteArrayView INDENT_BYTES("  ");
constexpr QByteArrayView GAP_BYTES("  ");
const QString INDENT = QString::fromLatin1(INDENT_BYTES);
const QString GAP = QString::fromLatin1(GAP_BYTES);

// A field of the log as the views show it.
QString shown_field(const Report& report, const ReportEntry& entry, int field) {
    return visible_text(report.field(entry, field));
}

QString total(qint64 seconds) {
    return format_total_seconds(seconds);
}

// The range, and the rounding when there is one.
QString head_lines(const Report& report, const ReportRange& range, bool in_parentheses) {
    QString text = report_texts::range_line(describe_range(range)) + u'\n';
    if (report.rounded())
        text += report_texts::rounding_note(report.round_minutes, in_parentheses) + u'\n';
    return text;
}

QString grand_total_line(const Report& report) {
    const qint64 seconds = total_seconds(report);
    QString line =
        report_texts::grand_total(total(seconds), decimal_hours(seconds), report.entries.size());
    if (report.rounded())
        line += report_texts::unrounded_total(total(exact_total_seconds(report)));
    return line + u'\n';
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

QString csv_text(const QString& text) {
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A field that is not free text goes unquoted, so that the spreadsheet reads a
// number as a number, unless a hand-edited log put a separator or quote in it.
QString csv_value(const QString& value) {
    const bool needs_quotes = value.contains(u';') || value.contains(u'"');
    return needs_quotes ? csv_text(value) : value;
}

// A spreadsheet runs a field that begins so as a formula, quoted or not; the
// apostrophe makes it text there, and only there: the log keeps its text.
QString inert(const QString& field) {
    static const QString formula_starts = QStringLiteral("=+-@\t\r");
    return !field.isEmpty() && formula_starts.contains(field.front()) ? u'\'' + field : field;
}

// In quotes, so that no spreadsheet splits "1,50" at its comma.
QString csv_hours(qint64 seconds) {
    return csv_text(decimal_hours(seconds));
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

qint64 hours_in_hundredths(qint64 seconds) {
    const quint64 magnitude = seconds < 0 ? 0 - quint64(seconds) : quint64(seconds);
    // Hundredths of an hour are 36 seconds; from 18 seconds on, round up.
    const qint64 hundredths = qint64(magnitude / 36 + (magnitude % 36 >= 18 ? 1 : 0));
    return seconds < 0 ? -hundredths : hundredths;
}

QString decimal_hours(qint64 seconds) {
    const qint64 hundredths = hours_in_hundredths(seconds);
    const quint64 magnitude = hundredths < 0 ? 0 - quint64(hundredths) : quint64(hundredths);
    // In place, as totals are: a grid has a sum in hours on every row.
    std::array<char, 32> text{};
    char* end = text.data();
    if (hundredths < 0)
        *end++ = '-';
    // Room is left for the comma and the two decimals.
    end = std::to_chars(end, text.data() + text.size() - 3, magnitude / 100).ptr;
    *end++ = ',';
    *end++ = char('0' + magnitude % 100 / 10);
    *end++ = char('0' + magnitude % 10);
    return QString::fromLatin1(text.data(), end - text.data());
}

namespace {

struct TimeWidths {
    qsizetype time = 0;
    qsizetype exact = 0;
};

QString unrounded_cell(qint64 exact) {
    return u'(' + total(exact) + u')';
}

TimeWidths day_widths(const Report& report, const QList<DaySum>& days) {
    TimeWidths widths{total(0).size(), 0};
    const auto widen = [&](qint64 seconds, qint64 exact) {
        widths.time = std::max(widths.time, total(seconds).size());
        widths.exact = std::max(widths.exact, unrounded_cell(exact).size());
    };
    for (const ReportEntry& entry : report.entries)
        widen(entry.seconds, entry.exact_seconds);
    for (const DaySum& day : days)
        widen(day.seconds, day.exact_seconds);
    return widths;
}

QString time_cells(const Report& report, qint64 seconds, qint64 exact, const TimeWidths& widths) {
    QString cells = total(seconds).rightJustified(widths.time);
    if (report.rounded())
        cells += GAP + unrounded_cell(exact).rightJustified(widths.exact);
    return cells;
}

QString entry_line(const Report& report, const ReportEntry& entry, const TimeWidths& widths) {
    const QString end =
        entry.running ? report_texts::RUNNING : shown_field(report, entry, END_FIELD);
    return INDENT + shown_field(report, entry, START_FIELD).leftJustified(TIME_WIDTH) + GAP +
           end.leftJustified(TIME_WIDTH) + GAP +
           time_cells(report, entry.seconds, entry.exact_seconds, widths) + GAP +
           visible_text(report.text(entry)) + marks(false, entry.seconds < 0) + u'\n';
}

} // namespace

QByteArray days_text(const Report& report, const ReportRange& range) {
    const QList<DaySum> days = day_sums(report);
    const TimeWidths widths = day_widths(report, days);
    QString text = head_lines(report, range, true);
    if (days.isEmpty())
        text += u'\n' + report_texts::NO_ENTRIES + u'\n';
    for (const DaySum& day : days) {
        text += u'\n' + report_texts::long_date(day.date) + u'\n';
        for (qsizetype index = day.first; index < day.first + day.count; ++index)
            text += entry_line(report, report.entries[index], widths);
        text += INDENT + report_texts::DAY_SUM.leftJustified(2 * TIME_WIDTH + GAP.size()) + GAP +
                time_cells(report, day.seconds, day.exact_seconds, widths) + u'\n';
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

    QString text = head_lines(report, range, false) + u'\n';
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

namespace {

struct GridWidths {
    qsizetype day = 0;
    qsizetype sum = 0;
};

GridWidths grid_widths(const QList<GridWeek>& weeks) {
    GridWidths widths{report_texts::day_heading(QDate(2026, 12, 14)).size(),
                      report_texts::DAY_SUM.size()};
    const auto widen = [&](const GridRow& row) {
        for (int day = 0; day < DAYS_PER_WEEK; ++day)
            if (row.has_day(day))
                widths.day = std::max(widths.day, total_text(row.seconds[day]).size);
        widths.sum = std::max(widths.sum, total_text(row.sum).size);
    };
    for (const GridWeek& week : weeks) {
        for (const GridRow& row : week.rows)
            widen(row);
        widen(week.sums);
    }
    return widths;
}

// The grid's cells are ASCII, so bytes count as characters do in the other
// views' rightJustified.
void append_right_justified(QByteArray& text, QByteArrayView cell, qsizetype width) {
    text.append(std::max(width - cell.size(), qsizetype(0)), ' ');
    text.append(cell);
}

// Written as bytes, not as a QString: a grid of a million entries has
// millions of cells.
void append_grid_line(QByteArray& text, const GridRow& row, const GridWidths& widths,
                      QByteArrayView label) {
    text.append(INDENT_BYTES);
    for (int day = 0; day < DAYS_PER_WEEK; ++day) {
        append_right_justified(
            text, row.has_day(day) ? total_text(row.seconds[day]).view() : QByteArrayView(),
            widths.day);
        text.append(GAP_BYTES);
    }
    append_right_justified(text, total_text(row.sum).view(), widths.sum);
    text.append(GAP_BYTES).append(label).append('\n');
}

void append_week_block(QByteArray& text, const GridWeek& week, const GridWidths& widths) {
    QString head = u'\n' + report_texts::week_heading(week.monday) + u'\n' + INDENT;
    for (int day = 0; day < DAYS_PER_WEEK; ++day)
        head +=
            report_texts::day_heading(week.monday.addDays(day)).rightJustified(widths.day) + GAP;
    head +=
        report_texts::DAY_SUM.rightJustified(widths.sum) + GAP + report_texts::TEXT_HEADING + u'\n';
    text.append(head.toUtf8());
    for (const GridRow& row : week.rows)
        append_grid_line(text, row, widths,
                         (visible_text(row.text) + marks(row.running, row.negative)).toUtf8());
    append_grid_line(text, week.sums, widths, report_texts::DAY_SUM.toUtf8());
}

} // namespace

QByteArray grid_text(const Report& report, const ReportRange& range) {
    const QList<GridWeek> weeks = week_grid(report);
    const GridWidths widths = grid_widths(weeks);
    QString head = head_lines(report, range, false);
    if (weeks.isEmpty())
        head += u'\n' + report_texts::NO_ENTRIES + u'\n';
    QByteArray text = head.toUtf8();
    for (const GridWeek& week : weeks)
        append_week_block(text, week, widths);
    return text.append((u'\n' + grand_total_line(report)).toUtf8());
}

namespace {

// With rounding, the time without it goes after the hours.
constexpr qsizetype DAYS_CSV_UNROUNDED_COLUMN = 6;
constexpr qsizetype TEXTS_CSV_UNROUNDED_COLUMN = 5;

QStringList with_unrounded(const Report& report, QStringList row, qsizetype column,
                           const QString& value) {
    if (report.rounded())
        row.insert(column, value);
    return row;
}

QStringList entry_row(const Report& report, const ReportEntry& entry, const QString& date) {
    const QString end = entry.running ? QString() : shown_field(report, entry, END_FIELD);
    return with_unrounded(report,
                          {report_texts::ENTRY_ROW, date,
                           csv_value(inert(shown_field(report, entry, START_FIELD))),
                           csv_value(inert(end)), total(entry.seconds), csv_hours(entry.seconds),
                           csv_text(inert(visible_text(report.text(entry)))),
                           report_texts::notes(entry.running, entry.seconds < 0)},
                          DAYS_CSV_UNROUNDED_COLUMN, total(entry.exact_seconds));
}

QStringList sum_row(const Report& report, const QString& kind, const QString& date, qint64 seconds,
                    qint64 exact) {
    return with_unrounded(report,
                          {kind, date, QString(), QString(), total(seconds), csv_hours(seconds),
                           QString(), QString()},
                          DAYS_CSV_UNROUNDED_COLUMN, total(exact));
}

QStringList text_row(const Report& report, const QString& kind, const QString& text,
                     const TextSum& sum) {
    return with_unrounded(report,
                          {kind, text, QString::number(sum.entries), total(sum.seconds),
                           csv_hours(sum.seconds), report_texts::notes(sum.running, sum.negative)},
                          TEXTS_CSV_UNROUNDED_COLUMN, total(sum.exact_seconds));
}

} // namespace

QByteArray days_csv(const Report& report) {
    QList<QStringList> rows{with_unrounded(report, report_texts::DAYS_CSV_HEADER,
                                           DAYS_CSV_UNROUNDED_COLUMN,
                                           report_texts::UNROUNDED_HEADING)};
    for (const DaySum& day : day_sums(report)) {
        const QString date = day.date.toString(QLatin1String(DATE_FORMAT));
        for (qsizetype index = day.first; index < day.first + day.count; ++index)
            rows.append(entry_row(report, report.entries[index], date));
        rows.append(
            sum_row(report, report_texts::DAY_SUM_ROW, date, day.seconds, day.exact_seconds));
    }
    rows.append(sum_row(report, report_texts::TOTAL_ROW, QString(), total_seconds(report),
                        exact_total_seconds(report)));
    return csv_lines(rows);
}

QByteArray texts_csv(const Report& report) {
    QList<QStringList> rows{with_unrounded(report, report_texts::TEXTS_CSV_HEADER,
                                           TEXTS_CSV_UNROUNDED_COLUMN,
                                           report_texts::UNROUNDED_HEADING)};
    for (const TextSum& sum : text_sums(report))
        rows.append(
            text_row(report, report_texts::TEXT_ROW, csv_text(inert(visible_text(sum.text))), sum));
    TextSum all;
    all.entries = report.entries.size();
    all.seconds = total_seconds(report);
    all.exact_seconds = exact_total_seconds(report);
    rows.append(text_row(report, report_texts::TOTAL_ROW, QString(), all));
    return csv_lines(rows);
}

namespace {

// Written as bytes, as the grid's text is.
void append_grid_row(QByteArray& csv, const QString& kind, const QString& week, const QString& text,
                     const GridRow& row, const QString& note) {
    csv.append((kind + u';' + week + u';' + text).toUtf8());
    for (int day = 0; day < DAYS_PER_WEEK; ++day) {
        csv.append(';');
        if (row.has_day(day))
            csv.append(total_text(row.seconds[day]).view());
    }
    csv.append(';').append(total_text(row.sum).view());
    csv.append((u';' + csv_hours(row.sum) + u';' + note).toUtf8()).append("\r\n");
}

// A week's row of day headings, "Mo 14.12." and so on, in the days' columns.
QByteArray week_row(const GridWeek& week, const QString& name) {
    QStringList row{report_texts::WEEK_ROW, name, QString()};
    for (int day = 0; day < DAYS_PER_WEEK; ++day)
        row << report_texts::day_heading(week.monday.addDays(day));
    row << QString() << QString() << QString();
    return row.join(u';').toUtf8() + "\r\n";
}

} // namespace

QByteArray grid_csv(const Report& report) {
    QByteArray csv = csv_lines({report_texts::GRID_CSV_HEADER});
    for (const GridWeek& week : week_grid(report)) {
        const QString name = report_texts::week_heading(week.monday);
        csv.append(week_row(week, name));
        for (const GridRow& row : week.rows)
            append_grid_row(csv, report_texts::TEXT_ROW, name,
                            csv_text(inert(visible_text(row.text))), row,
                            report_texts::notes(row.running, row.negative));
        append_grid_row(csv, report_texts::WEEK_SUM_ROW, name, QString(), week.sums, QString());
    }
    GridRow all;
    all.sum = total_seconds(report);
    append_grid_row(csv, report_texts::TOTAL_ROW, QString(), QString(), all, QString());
    return csv;
}
