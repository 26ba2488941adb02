// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_workbook.h"

#include "report/report_amounts.h"
#include "report/report_grid.h"
#include "report/report_groups.h"
#include "report/report_output.h"
#include "report/report_texts.h"
#include "report/view_parts.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

#include <QRegularExpression>
#include <functional>
#include <locale.h>
#include <xlsxwriter.h>

namespace {

constexpr double SECONDS_PER_DAY = 24 * 60 * 60;
constexpr qint64 MSECS_PER_DAY = 1000 * 24 * 60 * 60;
// A spreadsheet holds no more characters in a cell.
constexpr qsizetype MOST_CELL_CHARACTERS = 32767;
// The first day every spreadsheet counts alike. Excel takes 1900 for a leap
// year, so LibreOffice shows each earlier day of 1900 one day early.
const QDate FIRST_DAY_COUNTED_ALIKE(1900, 3, 1);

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

// Euros with two decimals, in the currency's own notation whatever the
// spreadsheet's locale.
constexpr auto AMOUNT_FORMAT = "#,##0.00\\ [$\u20ac-407]";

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
    Book(const std::filesystem::path& path, const std::string& temporary_folder) {
        lxw_workbook_options options{LXW_TRUE, const_cast<char*>(temporary_folder.c_str()),
                                     LXW_TRUE};
        if (numbers.in_force())
            workbook = workbook_new_opt(path.c_str(), &options);
        if (workbook)
            formats = make_formats(workbook);
        else
            keep(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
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

// A spreadsheet reads "_x000D_" in a cell as the character it names; the
// underscore written as "_x005F_" keeps such a text as it stands.
QString with_literal_escapes(QString text) {
    static const QRegularExpression escape_start(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    if (text.contains(QLatin1StringView("_x")))
        text.replace(escape_start, QStringLiteral("_x005F_"));
    return text;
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
    void open() {
        const QString shown = part == 1 ? name : report_texts::continued_sheet(name, part);
        worksheet = book.workbook ? workbook_add_worksheet(book.workbook, shown.toUtf8().constData())
                                  : nullptr;
        if (!worksheet)
            book.keep(LXW_ERROR_CREATING_TMPFILE);
        row = 0;
        if (worksheet && setup)
            setup(*this);
    }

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

// "&" starts a code in a page's header; "&&" prints one.
QByteArray header_text(const QString& text) {
    return QString(text).replace(u'&', QStringLiteral("&&")).toUtf8();
}

// On paper: A4 across the page, as wide as one page, the rows up to
// `last_heading_row` atop every page, the range and the sheet's name in the
// page's header and its number in the footer.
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

// The range in bold, then what the report rounds, chooses and bills, as the
// views' heads name them, a row each; the next row is free. A table's sheet
// of a report that does none of these starts with its headings, as the
// range stands in the page's header.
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
    if (entry.running || entry.seconds < 0)
        sheet.text(column, report_texts::notes(entry.running, entry.seconds < 0), formats.text);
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

// A sheet of one table: its head, its headings and widths, the rows down to
// the headings kept in view and printed on every page.
void head_table(Sheet& sheet, const RangeEntries& report, const QList<Column>& columns,
                const ReportRange& range) {
    write_head(sheet, report, range, false);
    lay_out(sheet, columns);
    worksheet_freeze_panes(sheet.worksheet, sheet.heading_row + 1, 0);
    set_up_printing(sheet, range, sheet.heading_row);
}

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

} // namespace

std::optional<OutputFailure> write_workbook(const RangeEntries& report, const ReportRange& range,
                                            const std::filesystem::path& path,
                                            const std::filesystem::path& folder) {
    // The library's own temporary files, which it unlinks as it makes them, go
    // into a folder beside the output: the file system can take the workbook,
    // and a small /tmp need not take its rows.
    const std::string temporary_folder = folder.native();
    errno = 0;
    Book book(path, temporary_folder);
    const QByteArray subject = describe_range(range).toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(report_texts::WORKBOOK_TITLE);
    properties.subject = const_cast<char*>(subject.constData());
    if (book.workbook)
        book.keep(workbook_set_properties(book.workbook, &properties));
    write_entries(book, report, range);
    write_weeks(book, report, range);
    write_texts(book, report, range);
    write_groups(book, report, range);
    if (const lxw_error error = book.close())
        return OutputFailure{OutputFailure::Step::Write, errno, int(error)};
    return std::nullopt;
}
