// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_billing.h"
#include "report/report_texts.h"
#include "report/workbook_sheet.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

namespace workbook_parts {

namespace {

constexpr qint64 MSECS_PER_DAY = 1000 * 24 * 60 * 60;
// The first day every spreadsheet counts alike. Excel takes 1900 for a leap
// year, so LibreOffice shows each earlier day of 1900 one day early.
const QDate FIRST_DAY_COUNTED_ALIKE(1900, 3, 1);

void write_date(Sheet& sheet, lxw_col_t column, QDate date) {
    if (date < FIRST_DAY_COUNTED_ALIKE) {
        sheet.text(column, report_texts::german_date(date));
        return;
    }
    lxw_datetime datetime{date.year(), date.month(), date.day(), 0, 0, 0};
    sheet.number(column, lxw_datetime_to_excel_datetime(&datetime), sheet.formats().date);
}

// A time of day as the log writes it, or else the field as it stands.
void write_time_of_day(Sheet& sheet, lxw_col_t column, QByteArrayView field) {
    const std::optional<qint64> msecs = parse_total(field);
    if (msecs && *msecs >= 0 && *msecs < MSECS_PER_DAY)
        sheet.duration(column, *msecs / 1000, sheet.formats().time);
    else
        sheet.text(column, visible_text(QString::fromUtf8(field)));
}

QByteArray text_cell(const QString& text) {
    return cell_text(visible_text(text)).toUtf8();
}

// Where entries are rounded together, their shares of a block's rounding are
// no time anybody worked: the sheet shows their exact times, and the rounded
// blocks stand on a sheet of their own.
bool entries_rounded_alone(const RangeEntries& report) {
    return report.rounded() && report.round_per == RoundingLevel::Entry;
}

QByteArray group_cell(const QString& text) {
    return cell_text(visible_text(group_of(text))).toUtf8();
}

struct EntryCells {
    BytesPerText texts;
    BytesPerText groups;
};

void write_entry(Sheet& sheet, const RangeEntries& report, const ReportEntry& entry,
                 EntryCells& cells) {
    const Formats& formats = sheet.formats();
    const QByteArrayView line = report.line(entry);
    sheet.next_row();
    write_date(sheet, 0, entry.date);
    write_time_of_day(sheet, 1, line_field(line, START_FIELD));
    if (!entry.running)
        write_time_of_day(sheet, 2, line_field(line, END_FIELD));
    lxw_col_t column = 3;
    const bool rounded = entries_rounded_alone(report);
    const qint64 seconds = rounded ? entry.seconds : entry.exact_seconds;
    sheet.duration(column++, seconds, formats.duration);
    if (rounded)
        sheet.duration(column++, entry.exact_seconds, formats.duration);
    sheet.hours(column++, seconds, formats.hours);
    sheet.cell(column++, cells.groups.of(entry.text), formats.text);
    sheet.cell(column++, cells.texts.of(entry.text), formats.text);
    QStringList notes{report_texts::notes(entry.running, entry.seconds < 0),
                      report.billing_notes.value(entry.row)};
    notes.removeAll(QString());
    if (!notes.isEmpty())
        sheet.text(column, notes.join(QStringLiteral(", ")), formats.text);
}

QList<Column> entry_columns(const RangeEntries& report) {
    namespace texts = report_texts;
    QList<Column> columns{{texts::DATE_HEADING, 11, true},
                          {texts::START_HEADING, 9, true},
                          {texts::END_HEADING, 9, true},
                          {texts::TIME_HEADING, 10, true}};
    if (entries_rounded_alone(report))
        columns.append({texts::UNROUNDED_HEADING, 18, true});
    columns += QList<Column>{{texts::HOURS_HEADING, 9, true},
                             {texts::GROUP_HEADING, 25},
                             {texts::TEXT_HEADING, 50},
                             {texts::NOTE_HEADING, 14}};
    return columns;
}

} // namespace

void write_entries(Book& book, const RangeEntries& report, const ReportRange& range) {
    const QList<Column> columns = entry_columns(report);
    Sheet sheet(
        book, report_texts::ENTRIES_SHEET,
        [&](Sheet& sheet) { head_table(sheet, report, columns, range); },
        [&](Sheet& sheet) {
            worksheet_autofilter(sheet.worksheet, sheet.heading_row, 0, sheet.row,
                                 lxw_col_t(columns.size() - 1));
        });
    EntryCells cells{{report.texts, text_cell}, {report.texts, group_cell}};
    for (const ReportEntry& entry : report.entries)
        write_entry(sheet, report, entry, cells);
    sheet.end();
}

} // namespace workbook_parts
