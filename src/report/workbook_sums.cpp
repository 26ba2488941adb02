// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_amounts.h"
#include "report/report_groups.h"
#include "report/report_texts.h"
#include "report/workbook_sheet.h"
#include "wording/visible_text.h"

namespace workbook_parts {

namespace {

// The columns of a line's time: the time, the time without rounding, the
// hours and the amount, as far as the report has them.
QList<Column> time_columns(const RangeEntries& report) {
    namespace texts = report_texts;
    QList<Column> columns{{texts::TIME_HEADING, 10, true}};
    if (report.rounded())
        columns.append({texts::UNROUNDED_HEADING, 18, true});
    columns.append({texts::HOURS_HEADING, 9, true});
    if (report.rates.any())
        columns.append({texts::AMOUNT_HEADING, 13, true});
    return columns;
}

// The cells of time_columns from `column` on, in bold for a total; gives the
// column after them.
lxw_col_t write_times(Sheet& sheet, const RangeEntries& report, lxw_col_t column, const TextSum& sum,
                      const Billed& billed, bool total) {
    const Formats& formats = sheet.formats();
    sheet.duration(column++, sum.seconds, total ? formats.sum_duration : formats.duration);
    if (report.rounded())
        sheet.duration(column++, sum.exact_seconds, formats.duration);
    sheet.billed_hours(column++, billed, total ? formats.sum_hours : formats.hours);
    if (report.rates.any())
        sheet.amount(column++, billed, total ? formats.sum_amount : formats.amount);
    return column;
}

QList<Column> text_columns(const RangeEntries& report) {
    namespace texts = report_texts;
    return QList<Column>{{texts::TEXT_HEADING, 60}, {texts::ENTRIES_HEADING, 9, true}} +
           time_columns(report) + QList<Column>{{texts::NOTE_HEADING, 14}};
}

// One row of the view per text, or its total in bold.
void write_text_row(Sheet& sheet, const RangeEntries& report, const TextSum& sum, const Billed& billed,
                    bool total) {
    sheet.next_row();
    sheet.text(0, total ? report_texts::TOTAL_ROW : visible_text(sum.text),
               total ? sheet.formats().heading : nullptr);
    sheet.number(1, double(sum.entries), nullptr);
    const lxw_col_t note = write_times(sheet, report, 2, sum, billed, total);
    sheet.text(note, report_texts::notes(sum.running, sum.negative), sheet.formats().text);
}

TextSum total_sum(const RangeEntries& report) {
    TextSum total;
    total.seconds = total_seconds(report);
    total.exact_seconds = exact_total_seconds(report);
    total.entries = report.entries.size();
    return total;
}

} // namespace

void write_texts(Book& book, const RangeEntries& report, const ReportRange& range) {
    const QList<Column> columns = text_columns(report);
    Sheet sheet(book, report_texts::TEXTS_SHEET,
                [&](Sheet& sheet) { head_table(sheet, report, columns, range); });
    const QList<TextSum> sums = text_sums(report);
    const LinesBilled billed = billed_texts(report, sums);
    for (qsizetype at = 0; at < sums.size(); ++at)
        write_text_row(sheet, report, sums[at], billed.lines[at], false);
    write_text_row(sheet, report, total_sum(report), billed.total, true);
}

namespace {

// Two blocks of columns, each summing to the total: the groups' names and
// times, then their texts' names, entries and times. A text without a group
// fills both in one row.
QList<Column> group_columns(const RangeEntries& report) {
    namespace texts = report_texts;
    return QList<Column>{{texts::GROUP_HEADING, 30}} + time_columns(report) +
           QList<Column>{{texts::TEXT_HEADING, 45}, {texts::ENTRIES_HEADING, 9, true}} +
           time_columns(report) + QList<Column>{{texts::NOTE_HEADING, 14}};
}

struct GroupRow {
    QString group;
    const TextSum* group_sum = nullptr;
    Billed group_billed;
    QString text;
    const TextSum* text_sum = nullptr;
    Billed text_billed;
};

void write_group_row(Sheet& sheet, const RangeEntries& report, const GroupRow& row, bool total) {
    lxw_format* name_format = total ? sheet.formats().heading : nullptr;
    sheet.next_row();
    sheet.text(0, row.group, name_format);
    // The text's name stands right of the group's numbers.
    lxw_format* text_format = total ? sheet.formats().heading : sheet.formats().text;
    lxw_col_t column = 1;
    if (row.group_sum)
        column = write_times(sheet, report, column, *row.group_sum, row.group_billed, total);
    column = lxw_col_t(time_columns(report).size() + 1);
    sheet.text(column++, row.text, text_format);
    if (!row.text_sum)
        return;
    sheet.number(column++, double(row.text_sum->entries), nullptr);
    column = write_times(sheet, report, column, *row.text_sum, row.text_billed, total);
    sheet.text(column, report_texts::notes(row.text_sum->running, row.text_sum->negative),
               sheet.formats().text);
}

void write_group(Sheet& sheet, const RangeEntries& report, const GroupSum& group,
                 const GroupBilled& billed) {
    const QString name = visible_text(group.name());
    if (group.alone()) {
        write_group_row(sheet, report,
                        {name, &group.sum, billed.group, name, &group.sum, billed.group}, false);
        return;
    }
    write_group_row(sheet, report, {name, &group.sum, billed.group, {}, nullptr, {}}, false);
    for (qsizetype at = 0; at < group.texts.size(); ++at)
        write_group_row(sheet, report,
                        {{}, nullptr, {}, visible_text(task_of(group.texts[at].text, group.name())),
                         &group.texts[at], billed.texts[at]},
                        false);
}

} // namespace

void write_groups(Book& book, const RangeEntries& report, const ReportRange& range) {
    const QList<Column> columns = group_columns(report);
    Sheet sheet(book, report_texts::GROUPS_SHEET,
                [&](Sheet& sheet) { head_table(sheet, report, columns, range); });
    const QList<GroupSum> groups = group_sums(report);
    const GroupsBilled billed = billed_groups(report, groups);
    for (qsizetype at = 0; at < groups.size(); ++at)
        write_group(sheet, report, groups[at], billed.groups[at]);
    const TextSum all = total_sum(report);
    const Billed& total = billed.total;
    write_group_row(sheet, report, {report_texts::TOTAL_ROW, &all, total, {}, &all, total}, true);
}

} // namespace workbook_parts
