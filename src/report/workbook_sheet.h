// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report.h"
#include "report/report_amounts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <filesystem>
#include <functional>
#include <locale.h>
#include <string>
#include <xlsxwriter.h>

// What the workbook's sheets share: the book and its formats, a sheet that
// goes on in another where one is full, its columns, head and print settings.
namespace workbook_parts {

constexpr double SECONDS_PER_DAY = 24 * 60 * 60;

// A format of a number in the file's own notation, which every spreadsheet
// shows in its locale ("0.00" as 1,50 under a German one), bold or not;
// none for text.
lxw_format* cell_format(lxw_workbook* book, const char* number_format, bool bold);

struct Formats {
    lxw_format* heading = nullptr;
    lxw_format* heading_right = nullptr;
    // A heading over texts right of a column of numbers, set off as they are.
    lxw_format* heading_text = nullptr;
    lxw_format* date = nullptr;
    lxw_format* time = nullptr;
    lxw_format* duration = nullptr;
    lxw_format* sum_duration = nullptr;
    lxw_format* hours = nullptr;
    lxw_format* sum_hours = nullptr;
    lxw_format* amount = nullptr;
    lxw_format* sum_amount = nullptr;
    // A text right of a number, kept apart from it.
    lxw_format* text = nullptr;
};

// The library writes every number with printf, which follows the program's
// locale: under a German one "0,5" would stand in the file, which is no number
// there. While one exists, this thread formats as the C locale does.
class CLocaleNumbers {
public:
    CLocaleNumbers() : c_locale(newlocale(LC_ALL_MASK, "C", locale_t{})) {
        if (c_locale)
            before = uselocale(c_locale);
    }
    CLocaleNumbers(const CLocaleNumbers&) = delete;
    CLocaleNumbers& operator=(const CLocaleNumbers&) = delete;
    ~CLocaleNumbers() {
        if (!c_locale)
            return;
        uselocale(before);
        freelocale(c_locale);
    }
    bool in_force() const { return c_locale != locale_t{}; }

private:
    locale_t c_locale;
    locale_t before{};
};

// A workbook being written. Rows go to temporary files beside the output as
// they are written, so a million entries take little memory; the first error
// of any call is kept.
class Book {
public:
    Book(const std::filesystem::path& path, const std::string& temporary_folder);
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;
    ~Book() { close(); }

    void keep(lxw_error result) {
        if (error == LXW_NO_ERROR)
            error = result;
    }
    lxw_error close() {
        if (workbook)
            keep(workbook_close(workbook));
        workbook = nullptr;
        return error;
    }

    // Before the workbook, so that it holds until the workbook is closed.
    CLocaleNumbers numbers;
    lxw_workbook* workbook = nullptr;
    Formats formats;
    lxw_error error = LXW_NO_ERROR;
};

// A text as a cell holds it: escapes kept as they stand, cut at the most
// characters a cell takes.
QString cell_text(QString text);

// Rows of one kind on a sheet, going on in a sheet of the same name and a
// number where one is full. `setup` lays out each such sheet and writes its
// heading row, `finish` completes it once its last row is written.
class Sheet {
public:
    using Step = std::function<void(Sheet&)>;

    Sheet(Book& book, const QString& name, Step setup, Step finish = {})
        : book(book), name(name), setup(std::move(setup)), finish(std::move(finish)) {
        open();
    }

    void next_row() {
        if (row + 1 < LXW_ROW_MAX) {
            ++row;
            return;
        }
        end();
        ++part;
        open();
        ++row;
    }
    void end() {
        if (finish && worksheet)
            finish(*this);
    }
    void text(lxw_col_t column, const QString& text, lxw_format* format = nullptr) {
        if (!text.isEmpty())
            cell(column, cell_text(text).toUtf8(), format);
    }
    // A text already as cell_text makes it, in UTF-8.
    void cell(lxw_col_t column, const QByteArray& cell, lxw_format* format = nullptr) {
        if (worksheet && !cell.isEmpty())
            book.keep(worksheet_write_string(worksheet, row, column, cell.constData(), format));
    }
    void number(lxw_col_t column, double value, lxw_format* format) {
        if (worksheet)
            book.keep(worksheet_write_number(worksheet, row, column, value, format));
    }
    void duration(lxw_col_t column, qint64 seconds, lxw_format* format) {
        number(column, double(seconds) / SECONDS_PER_DAY, format);
    }
    // An entry's exact hours; the format shows two decimals.
    void hours(lxw_col_t column, qint64 seconds, lxw_format* format) {
        number(column, double(seconds) / SECONDS_PER_HOUR, format);
    }
    // A line's hours as the views print them, so that its amount is these
    // hours times its rate and a column of them sums to its total.
    void billed_hours(lxw_col_t column, const Billed& billed, lxw_format* format) {
        number(column, double(billed.hundredths) / 100, format);
    }
    // Nothing for a line without a rate.
    void amount(lxw_col_t column, const Billed& billed, lxw_format* format) {
        if (billed.cents)
            number(column, double(*billed.cents) / 100, format);
    }

    Book& book;
    const Formats& formats() const { return book.formats; }
    lxw_worksheet* worksheet = nullptr;
    lxw_row_t row = 0;
    // The row of the columns' headings, under the sheet's head.
    lxw_row_t heading_row = 0;
    int part = 1;

private:
    void open();

    QString name;
    Step setup;
    Step finish;
};

struct Column {
    QString heading;
    double width;
    // Numbers stand right, and so does their heading.
    bool numbers = false;
};

// Headings in the sheet's row, and the columns' widths.
void lay_out(Sheet& sheet, const QList<Column>& columns);
// On paper: A4 across the page, as wide as one page, the rows up to
// `last_heading_row` atop every page, the range and the sheet's name in the
// page's header and its number in the footer.
void set_up_printing(Sheet& sheet, const ReportRange& range, lxw_row_t last_heading_row);
// The range in bold, then what the report rounds, chooses and bills, as the
// views' heads name them, a row each; the next row is free. A table's sheet
// of a report that does none of these starts with its headings, as the
// range stands in the page's header.
void write_head(Sheet& sheet, const RangeEntries& report, const ReportRange& range,
                bool range_alone);
// A sheet of one table: its head, its headings and widths, the rows down to
// the headings kept in view and printed on every page.
void head_table(Sheet& sheet, const RangeEntries& report, const QList<Column>& columns,
                const ReportRange& range);

// The sheets, each in a file of its own, in the order the workbook holds them.
void write_entries(Book& book, const RangeEntries& report, const ReportRange& range);
void write_weeks(Book& book, const RangeEntries& report, const ReportRange& range);
void write_texts(Book& book, const RangeEntries& report, const ReportRange& range);
void write_groups(Book& book, const RangeEntries& report, const ReportRange& range);

} // namespace workbook_parts
