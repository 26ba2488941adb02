// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_range.h"
#include "report/report_texts.h"
#include "report/workbook_sheet.h"
#include "report/worktime_report.h"
#include "report/worktime_texts.h"

#include <algorithm>

using namespace workbook_parts;
namespace texts = work_time_texts;

namespace {

// The record's own formats: hours and minutes, a balance below zero with
// its sign, and the lines to sign on.
struct RecordFormats {
    lxw_format* clock = nullptr;
    lxw_format* duration = nullptr;
    lxw_format* balance = nullptr;
    lxw_format* sum_duration = nullptr;
    lxw_format* sum_balance = nullptr;
    lxw_format* signature = nullptr;
};

RecordFormats record_formats(lxw_workbook* book) {
    RecordFormats formats;
    formats.clock = cell_format(book, "hh:mm", false);
    formats.duration = cell_format(book, "[h]:mm", false);
    formats.balance = cell_format(book, "[h]:mm;-[h]:mm", false);
    formats.sum_duration = cell_format(book, "[h]:mm", true);
    formats.sum_balance = cell_format(book, "[h]:mm;-[h]:mm", true);
    formats.signature = workbook_add_format(book);
    format_set_top(formats.signature, LXW_BORDER_THIN);
    return formats;
}

enum RecordColumn : lxw_col_t { DATE, WEEKDAY, BEGIN, END, BREAKS, WORK, TARGET, BALANCE, NOTES };

QList<Column> record_columns() {
    const QStringList& headings = texts::COLUMNS;
    return {{headings[0], 11},        {texts::WEEKDAY_HEADING, 5}, {headings[1], 8, true},
            {headings[2], 8, true},   {headings[3], 8, true},      {headings[4], 11, true},
            {headings[5], 8, true},   {headings[6], 8, true},      {headings[7], 48}};
}

// Spreadsheets count the days before March 1900 differently; such a day
// stands as text.
void write_date(Sheet& sheet, QDate date) {
    if (date < QDate(1900, 3, 1)) {
        sheet.text(DATE, report_texts::german_date(date));
        return;
    }
    lxw_datetime datetime{date.year(), date.month(), date.day(), 0, 0, 0};
    sheet.number(DATE, lxw_datetime_to_excel_datetime(&datetime), sheet.formats().date);
}

void write_time_of_day(Sheet& sheet, lxw_col_t column, const std::optional<QDateTime>& reading,
                       lxw_format* format) {
    if (reading)
        sheet.duration(column, reading->time().msecsSinceStartOfDay() / 1000, format);
}

void write_day(Sheet& sheet, const WorkTimeReport& report, const WorkDay& day,
               const RecordFormats& formats) {
    sheet.next_row();
    write_date(sheet, day.date);
    sheet.text(WEEKDAY, texts::short_weekday(day.date), sheet.formats().text);
    write_time_of_day(sheet, BEGIN, day.begin, formats.clock);
    write_time_of_day(sheet, END, day.end, formats.clock);
    sheet.duration(BREAKS, day.break_seconds, formats.duration);
    sheet.duration(WORK, day.work_seconds, formats.duration);
    sheet.duration(TARGET, day.target_seconds, formats.duration);
    sheet.duration(BALANCE, day.balance_seconds, formats.balance);
    sheet.text(NOTES, day_notes(report, day).join(texts::NOTES_SEPARATOR), sheet.formats().text);
}

void write_count(Sheet& sheet, const QString& label, int count) {
    sheet.next_row();
    sheet.text(DATE, label);
    sheet.number(WORK, count, nullptr);
}

void write_balance(Sheet& sheet, const QString& label, qint64 seconds, lxw_format* format) {
    sheet.next_row();
    sheet.text(DATE, label, sheet.formats().heading);
    sheet.duration(BALANCE, seconds, format);
}

void write_sums(Sheet& sheet, const WorkTimeReport& report, const RecordFormats& formats) {
    const WorkRecord& record = report.record;
    qint64 breaks = 0;
    for (const WorkDay& day : record.days)
        breaks += day.break_seconds;
    sheet.next_row();
    sheet.text(DATE, texts::TOTAL, sheet.formats().heading);
    sheet.duration(BREAKS, breaks, formats.sum_duration);
    sheet.duration(WORK, record.work_seconds, formats.sum_duration);
    sheet.duration(TARGET, record.target_seconds, formats.sum_duration);
    sheet.duration(BALANCE, record.period_balance_seconds(),
                   formats.sum_balance);
    sheet.next_row();
    write_count(sheet, texts::DAYS_WORKED,
                int(std::count_if(record.days.begin(), record.days.end(),
                                  [](const WorkDay& day) { return day.worked(); })));
    write_count(sheet, texts::LEAVE_DAYS, record.leave_days);
    write_count(sheet, texts::SICK_DAYS, record.sick_days);
    if (!report.request.balance_carried)
        return;
    sheet.next_row();
    write_balance(sheet, texts::CARRIED_SUM, record.carried_balance_seconds, formats.balance);
    write_balance(sheet, texts::NEW_BALANCE, record.balance_seconds, formats.sum_balance);
}

// Two lines to sign on, some rows below the sums, each over three columns.
void write_signatures(Sheet& sheet, const RecordFormats& formats) {
    for (int blank = 0; blank < 4; ++blank)
        sheet.next_row();
    for (const lxw_col_t column : {WEEKDAY, BEGIN, WORK, TARGET, BALANCE})
        sheet.book.keep(worksheet_write_blank(sheet.worksheet, sheet.row, column,
                                              formats.signature));
    sheet.text(DATE, texts::EMPLOYEE_SIGNATURE, formats.signature);
    sheet.text(BREAKS, texts::EMPLOYER_SIGNATURE, formats.signature);
}

// The head a person reads before the days: the title, the range, the state
// and what counts as Soll, breaks, leave and sickness.
void head_record(Sheet& sheet, const WorkTimeReport& report) {
    const WorkRules& rules = report.request.rules;
    sheet.text(DATE, texts::TITLE, sheet.formats().heading);
    QStringList lines{report_texts::range_line(describe_range(report.range)),
                      texts::state_line(rules.state), texts::targets_line(rules.contract),
                      texts::patterns_line(texts::BREAKS_KIND, rules.break_patterns),
                      texts::patterns_line(texts::LEAVE_KIND, rules.leave_patterns),
                      texts::patterns_line(texts::SICKNESS_KIND, rules.sickness_patterns)};
    lines.removeAll(QString());
    for (const QString& line : lines) {
        sheet.next_row();
        sheet.text(DATE, line);
    }
    sheet.next_row();
    sheet.next_row();
    lay_out(sheet, record_columns());
    worksheet_freeze_panes(sheet.worksheet, sheet.heading_row + 1, 0);
    set_up_printing(sheet, report.range, sheet.heading_row);
    // A month fits a page upright.
    worksheet_set_portrait(sheet.worksheet);
}

} // namespace

std::optional<OutputFailure> write_work_time_workbook(const WorkTimeReport& report,
                                                      const std::filesystem::path& path,
                                                      const std::filesystem::path& folder) {
    const std::string temporary_folder = folder.native();
    errno = 0;
    Book book(path, temporary_folder);
    const QByteArray subject = describe_range(report.range).toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(texts::WORKBOOK_TITLE);
    properties.subject = const_cast<char*>(subject.constData());
    if (book.workbook) {
        book.keep(workbook_set_properties(book.workbook, &properties));
        const RecordFormats formats = record_formats(book.workbook);
        Sheet sheet(book, texts::SHEET, [&](Sheet& sheet) { head_record(sheet, report); });
        for (const WorkDay& day : report.record.days)
            write_day(sheet, report, day, formats);
        write_sums(sheet, report, formats);
        write_signatures(sheet, formats);
    }
    if (const lxw_error error = book.close())
        return OutputFailure{OutputFailure::Step::Write, errno, QString::fromUtf8(lxw_strerror(error))};
    return std::nullopt;
}
