// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/workbook_sheet.h"

#include "report/report_range.h"
#include "report/report_texts.h"
#include "report/view_parts.h"

#include <QRegularExpression>

namespace workbook_parts {

namespace {

// A spreadsheet holds no more characters in a cell.
constexpr qsizetype MOST_CELL_CHARACTERS = 32767;

// Euros with two decimals, in the currency's own notation whatever the
// spreadsheet's locale.
constexpr auto AMOUNT_FORMAT = "#,##0.00\\ [$\u20ac-407]";

Formats make_formats(lxw_workbook* book) {
    Formats formats;
    formats.heading = cell_format(book, nullptr, true);
    formats.heading_right = cell_format(book, nullptr, true);
    format_set_align(formats.heading_right, LXW_ALIGN_RIGHT);
    formats.heading_text = cell_format(book, nullptr, true);
    format_set_indent(formats.heading_text, 1);
    formats.date = cell_format(book, "dd.mm.yyyy", false);
    formats.time = cell_format(book, "hh:mm:ss", false);
    formats.duration = cell_format(book, "[h]:mm:ss", false);
    formats.sum_duration = cell_format(book, "[h]:mm:ss", true);
    formats.hours = cell_format(book, "0.00", false);
    formats.sum_hours = cell_format(book, "0.00", true);
    formats.amount = cell_format(book, AMOUNT_FORMAT, false);
    formats.sum_amount = cell_format(book, AMOUNT_FORMAT, true);
    formats.text = cell_format(book, nullptr, false);
    format_set_indent(formats.text, 1);
    return formats;
}

// A spreadsheet reads "_x000D_" in a cell as the character it names; the
// underscore written as "_x005F_" keeps such a text as it stands.
QString with_literal_escapes(QString text) {
    static const QRegularExpression escape_start(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    if (text.contains(QLatin1StringView("_x")))
        text.replace(escape_start, QStringLiteral("_x005F_"));
    return text;
}

} // namespace

// Number formats in the file's own notation, which every spreadsheet shows
// in its locale: "0.00" as 1,50 under a German one.
lxw_format* cell_format(lxw_workbook* book, const char* number_format, bool bold) {
    lxw_format* format = workbook_add_format(book);
    if (number_format)
        format_set_num_format(format, number_format);
    if (bold)
        format_set_bold(format);
    return format;
}

Book::Book(const std::filesystem::path& path, const std::string& temporary_folder) {
    lxw_workbook_options options{LXW_TRUE, const_cast<char*>(temporary_folder.c_str()), LXW_TRUE};
    if (numbers.in_force())
        workbook = workbook_new_opt(path.c_str(), &options);
    if (workbook)
        formats = make_formats(workbook);
    else
        keep(LXW_ERROR_MEMORY_MALLOC_FAILED);
}

QString cell_text(QString text) {
    text = with_literal_escapes(std::move(text));
    if (text.size() > MOST_CELL_CHARACTERS) {
        const qsizetype end = MOST_CELL_CHARACTERS - 1;
        text.truncate(text.at(end - 1).isHighSurrogate() ? end - 1 : end);
        text += u'…';
    }
    return text;
}

void Sheet::open() {
    const QString shown = part == 1 ? name : report_texts::continued_sheet(name, part);
    worksheet = book.workbook ? workbook_add_worksheet(book.workbook, shown.toUtf8().constData())
                              : nullptr;
    if (!worksheet)
        book.keep(LXW_ERROR_CREATING_TMPFILE);
    row = 0;
    if (worksheet && setup)
        setup(*this);
}

void lay_out(Sheet& sheet, const QList<Column>& columns) {
    sheet.heading_row = sheet.row;
    for (lxw_col_t column = 0; column < lxw_col_t(columns.size()); ++column) {
        worksheet_set_column(sheet.worksheet, column, column, columns[column].width, nullptr);
        const Formats& formats = sheet.formats();
        sheet.text(column, columns[column].heading,
                   columns[column].numbers ? formats.heading_right
                   : column > 0            ? formats.heading_text
                                           : formats.heading);
    }
}

namespace {

// "&" starts a code in a page's header; "&&" prints one.
QByteArray header_text(const QString& text) {
    return QString(text).replace(u'&', QStringLiteral("&&")).toUtf8();
}

} // namespace

void set_up_printing(Sheet& sheet, const ReportRange& range, lxw_row_t last_heading_row) {
    const QByteArray header =
        "&L" + header_text(report_texts::range_line(describe_range(range))) + "&R&A";
    constexpr uint8_t A4 = 9;
    worksheet_set_paper(sheet.worksheet, A4);
    worksheet_set_landscape(sheet.worksheet);
    worksheet_fit_to_pages(sheet.worksheet, 1, 0);
    sheet.book.keep(worksheet_repeat_rows(sheet.worksheet, 0, last_heading_row));
    sheet.book.keep(worksheet_set_header(sheet.worksheet, header.constData()));
    sheet.book.keep(
        worksheet_set_footer(sheet.worksheet, report_texts::PAGE_FOOTER.toUtf8().constData()));
}

void write_head(Sheet& sheet, const RangeEntries& report, const ReportRange& range,
                bool range_alone) {
    if (!range_alone && view_parts::head_notes(report, false).isEmpty())
        return;
    sheet.text(0, report_texts::range_line(describe_range(range)), sheet.formats().heading);
    for (const view_parts::HeadNote& note : view_parts::head_notes(report, false)) {
        sheet.next_row();
        sheet.text(0, note.text);
    }
    sheet.next_row();
}

void head_table(Sheet& sheet, const RangeEntries& report, const QList<Column>& columns,
                const ReportRange& range) {
    write_head(sheet, report, range, false);
    lay_out(sheet, columns);
    worksheet_freeze_panes(sheet.worksheet, sheet.heading_row + 1, 0);
    set_up_printing(sheet, range, sheet.heading_row);
}

} // namespace workbook_parts
