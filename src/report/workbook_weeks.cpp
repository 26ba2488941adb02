// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_amounts.h"
#include "report/report_grid.h"
#include "report/report_texts.h"
#include "report/workbook_sheet.h"
#include "wording/visible_text.h"

namespace workbook_parts {

namespace {

constexpr lxw_col_t WEEK_SUM_COLUMN = 1 + DAYS_PER_WEEK;
constexpr lxw_col_t WEEK_HOURS_COLUMN = WEEK_SUM_COLUMN + 1;
// With amounts, each row's amount follows its hours.
constexpr lxw_col_t WEEK_AMOUNT_COLUMN = WEEK_HOURS_COLUMN + 1;

lxw_col_t week_note_column(const RangeEntries& report) {
    return report.rates.any() ? WEEK_AMOUNT_COLUMN + 1 : WEEK_HOURS_COLUMN + 1;
}

void write_grid_row(Sheet& sheet, const RangeEntries& report, const GridRow& row, const Billed& billed,
                    bool sums) {
    const Formats& formats = sheet.formats();
    for (int day = 0; day < DAYS_PER_WEEK; ++day)
        if (row.has_day(day))
            sheet.duration(lxw_col_t(1 + day), row.seconds[day],
                           sums ? formats.sum_duration : formats.duration);
    sheet.duration(WEEK_SUM_COLUMN, row.sum, formats.sum_duration);
    sheet.billed_hours(WEEK_HOURS_COLUMN, billed, formats.sum_hours);
    if (report.rates.any())
        sheet.amount(WEEK_AMOUNT_COLUMN, billed, sums ? formats.sum_amount : formats.amount);
    if (!sums)
        sheet.text(week_note_column(report), report_texts::notes(row.running, row.negative),
                   formats.text);
}

void write_week(Sheet& sheet, const RangeEntries& report, const GridWeek& week,
                const WeekBilled& billed) {
    const Formats& formats = sheet.formats();
    sheet.next_row();
    sheet.text(0, report_texts::week_heading(week.monday), formats.heading);
    for (int day = 0; day < DAYS_PER_WEEK; ++day)
        sheet.text(lxw_col_t(1 + day), report_texts::day_heading(week.monday.addDays(day)),
                   formats.heading_right);
    sheet.text(WEEK_SUM_COLUMN, report_texts::DAY_SUM, formats.heading_right);
    sheet.text(WEEK_HOURS_COLUMN, report_texts::HOURS_HEADING, formats.heading_right);
    if (report.rates.any())
        sheet.text(WEEK_AMOUNT_COLUMN, report_texts::AMOUNT_HEADING, formats.heading_right);
    sheet.text(week_note_column(report), report_texts::NOTE_HEADING, formats.heading_right);
    for (qsizetype at = 0; at < week.rows.size(); ++at) {
        sheet.next_row();
        sheet.text(0, visible_text(week.rows[at].text));
        write_grid_row(sheet, report, week.rows[at], billed.rows[at], false);
    }
    sheet.next_row();
    sheet.text(0, report_texts::DAY_SUM, formats.heading);
    write_grid_row(sheet, report, week.sums, billed.week, true);
    sheet.next_row();
}

// The head above the weeks, for whoever prints the sheet.
void head_weeks(Sheet& sheet, const RangeEntries& report, const ReportRange& range) {
    const lxw_col_t note = week_note_column(report);
    worksheet_set_column(sheet.worksheet, 0, 0, 45, nullptr);
    worksheet_set_column(sheet.worksheet, 1, WEEK_HOURS_COLUMN, 10, nullptr);
    if (report.rates.any())
        worksheet_set_column(sheet.worksheet, WEEK_AMOUNT_COLUMN, WEEK_AMOUNT_COLUMN, 13, nullptr);
    worksheet_set_column(sheet.worksheet, note, note, 14, nullptr);
    worksheet_freeze_panes(sheet.worksheet, 0, 1);
    write_head(sheet, report, range, true);
    set_up_printing(sheet, range, sheet.row - 1);
}

} // namespace

void write_weeks(Book& book, const RangeEntries& report, const ReportRange& range) {
    Sheet sheet(book, report_texts::WEEK_SHEET,
                [&](Sheet& sheet) { head_weeks(sheet, report, range); });
    const QList<GridWeek> weeks = week_grid(report);
    const WeeksBilled billed = billed_weeks(report, weeks);
    const Billed& total = billed.total;
    for (qsizetype week = 0; week < weeks.size(); ++week)
        write_week(sheet, report, weeks[week], billed.weeks[week]);
    sheet.next_row();
    sheet.text(0, report_texts::TOTAL_ROW, sheet.formats().heading);
    sheet.duration(WEEK_SUM_COLUMN, total_seconds(report), sheet.formats().sum_duration);
    sheet.billed_hours(WEEK_HOURS_COLUMN, total, sheet.formats().sum_hours);
    if (report.rates.any())
        sheet.amount(WEEK_AMOUNT_COLUMN, total, sheet.formats().sum_amount);
    if (report.rounded()) {
        sheet.next_row();
        sheet.text(0, report_texts::UNROUNDED_HEADING);
        sheet.duration(WEEK_SUM_COLUMN, exact_total_seconds(report), sheet.formats().duration);
    }
}

} // namespace workbook_parts
