// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_grid.h"
#include "report/report_output.h"
#include "report/report_texts.h"
#include "report/view_parts.h"
#include "tasklog/task_entry.h"

#include <algorithm>

using namespace view_parts;

namespace {

struct GridWidths {
    qsizetype day = 0;
    qsizetype sum = 0;
    qsizetype amount = 0;
};

report_texts::EuroText amount_cell(const Billed& billed) {
    return billed.cents ? report_texts::euro_text(*billed.cents) : report_texts::EuroText{};
}

GridWidths grid_widths(const QList<GridWeek>& weeks, const QList<WeekBilled>& billed) {
    GridWidths widths{report_texts::day_heading(QDate(2026, 12, 14)).size(),
                      report_texts::DAY_SUM.size(), report_texts::AMOUNT_HEADING.size()};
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
    for (const WeekBilled& week : billed) {
        widths.amount = std::max(widths.amount, amount_cell(week.week).width());
        for (const Billed& row : week.rows)
            widths.amount = std::max(widths.amount, amount_cell(row).width());
    }
    return widths;
}

// Written as bytes, not as a QString: a grid of a million entries has
// millions of cells. Its cells are ASCII, so bytes count as characters do in
// the other views' rightJustified; an amount, which only a report with
// amounts has, is not ASCII and is padded by its characters.
void append_grid_line(ByteLines& text, const GridRow& row, const GridWidths& widths,
                      QByteArrayView label, QByteArrayView marks,
                      const std::optional<report_texts::EuroText>& amount) {
    text << INDENT_BYTES;
    for (int day = 0; day < DAYS_PER_WEEK; ++day) {
        text.right_justified(
            row.has_day(day) ? total_text(row.seconds[day]).view() : QByteArrayView(),
            widths.day);
        text << GAP_BYTES;
    }
    text.right_justified(total_text(row.sum).view(), widths.sum);
    if (amount)
        (text << GAP_BYTES).spaces(widths.amount - amount->width()) << amount->view();
    text << GAP_BYTES << label << marks << '\n';
}

// The heading over a grid's names.
const QString& names_heading(GridRows rows) {
    return rows == GridRows::PerGroup ? report_texts::GROUP_HEADING : report_texts::TEXT_HEADING;
}

void append_week_block(ByteLines& text, BytesByNumber& shown_names, const GridWeek& week,
                       const GridWidths& widths, const std::optional<WeekBilled>& billed,
                       GridRows rows) {
    QString head = u'\n' + report_texts::week_heading(week.monday) + u'\n' + INDENT;
    for (int day = 0; day < DAYS_PER_WEEK; ++day)
        head +=
            report_texts::day_heading(week.monday.addDays(day)).rightJustified(widths.day) + GAP;
    head += report_texts::DAY_SUM.rightJustified(widths.sum) + GAP;
    if (billed)
        head += report_texts::AMOUNT_HEADING.rightJustified(widths.amount) + GAP;
    text << (head + names_heading(rows) + u'\n').toUtf8();
    const auto amount = [&](const Billed& line) {
        return billed ? std::optional(amount_cell(line)) : std::nullopt;
    };
    for (qsizetype at = 0; at < week.rows.size(); ++at) {
        const GridRow& row = week.rows[at];
        append_grid_line(text, row, widths,
                         shown_names.of(row.name, [&] { return shown_name(row.text); }),
                         mark_bytes(row.running, row.negative),
                         amount(billed ? billed->rows[at] : Billed()));
    }
    static const QByteArray sum_label = report_texts::DAY_SUM.toUtf8();
    append_grid_line(text, week.sums, widths, sum_label, {},
                     amount(billed ? billed->week : Billed()));
}

} // namespace

QByteArray grid_text(const RangeEntries& report, const ReportRange& range, GridRows rows) {
    const QList<GridWeek> weeks = week_grid(report, rows);
    // Only amounts need the weeks' billing: the grid's text has no hours.
    const WeeksBilled weeks_billed =
        report.rates.any() ? billed_weeks(report, weeks) : WeeksBilled{total_hours(report), {}};
    const QList<WeekBilled>& billed = weeks_billed.weeks;
    const Billed& total = weeks_billed.total;
    const GridWidths widths = grid_widths(weeks, billed);
    QString head = head_lines(report, range, false);
    if (weeks.isEmpty())
        head += u'\n' + report_texts::NO_ENTRIES + u'\n';
    ByteLines text(head.toUtf8());
    BytesByNumber shown_names;
    for (qsizetype week = 0; week < weeks.size(); ++week)
        append_week_block(text, shown_names, weeks[week], widths,
                          billed.isEmpty() ? std::nullopt : std::optional(billed[week]), rows);
    text << (u'\n' + grand_total_line(report, total)).toUtf8();
    return text.take();
}

namespace {

// The column of the texts' or groups' names.
constexpr qsizetype GRID_CSV_NAME_COLUMN = 2;

// Written as bytes, as the grid's text is.
void append_grid_row(ByteLines& csv, const RangeEntries& report, QByteArrayView kind,
                     QByteArrayView week, QByteArrayView name, const GridRow& row,
                     const Billed& billed, QByteArrayView note) {
    CsvRow fields(csv);
    fields << kind << week << name;
    for (int day = 0; day < DAYS_PER_WEEK; ++day)
        fields << (row.has_day(day) ? total_text(row.seconds[day]) : TotalText{}).view();
    fields << total_text(row.sum).view() << csv_decimal_text(billed.hundredths).view();
    if (report.rates.any())
        fields << (billed.cents ? csv_decimal_text(*billed.cents) : ShortText{}).view();
    fields << note;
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

QByteArray grid_csv(const RangeEntries& report, GridRows rows) {
    QStringList header = report_texts::GRID_CSV_HEADER;
    header.replace(GRID_CSV_NAME_COLUMN, names_heading(rows));
    ByteLines csv(csv_lines(report, {with_amount(report, header, report_texts::AMOUNT_HEADING)}));
    const QByteArray kind =
        (rows == GridRows::PerGroup ? report_texts::GROUP_ROW : report_texts::TEXT_ROW).toUtf8();
    const QByteArray week_sum = report_texts::WEEK_SUM_ROW.toUtf8();
    const QList<GridWeek> weeks = week_grid(report, rows);
    const WeeksBilled weeks_billed = billed_weeks(report, weeks);
    const QList<WeekBilled>& billed = weeks_billed.weeks;
    BytesByNumber quoted_names;
    for (qsizetype at = 0; at < weeks.size(); ++at) {
        const GridWeek& week = weeks[at];
        const QString name = report_texts::week_heading(week.monday);
        csv << week_row(week, name);
        const QByteArray week_name = name.toUtf8();
        for (qsizetype line = 0; line < week.rows.size(); ++line) {
            const GridRow& row = week.rows[line];
            append_grid_row(csv, report, kind, week_name,
                            quoted_names.of(row.name, [&] { return csv_name(row.text); }), row,
                            billed[at].rows[line], note_bytes(row.running, row.negative));
        }
        append_grid_row(csv, report, week_sum, week_name, {}, week.sums, billed[at].week, {});
    }
    GridRow all;
    all.sum = total_seconds(report);
    append_grid_row(csv, report, report_texts::TOTAL_ROW.toUtf8(), {}, {}, all,
                    weeks_billed.total, {});
    return csv.take();
}
