// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_output.h"

#include "report/report_grid.h"
#include "report/report_rounding.h"
#include "report/report_texts.h"
#include "report/view_parts.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>

using namespace view_parts;

namespace view_parts {

QString total(qint64 seconds) {
    return format_total_seconds(seconds);
}

QList<HeadNote> head_notes(const RangeEntries& report, bool in_parentheses) {
    namespace texts = report_texts;
    QList<HeadNote> notes;
    if (report.rounded())
        notes.append({texts::ROUNDING_ROW, texts::rounding_note(report.round_minutes,
                                                                report.round_per, in_parentheses)});
    if (report.filter.filters())
        notes.append({texts::SELECTION_ROW, texts::selection_note(report.filter)});
    if (report.rates.any())
        notes.append({texts::RATES_ROW, texts::rates_note(report.rates)});
    return notes;
}

QString head_lines(const RangeEntries& report, const ReportRange& range, bool in_parentheses) {
    QString text = report_texts::range_line(describe_range(range)) + u'\n';
    for (const HeadNote& note : head_notes(report, in_parentheses))
        text += note.text + u'\n';
    return text;
}

QString grand_total_line(const RangeEntries& report, const Billed& billed) {
    QString line = report_texts::grand_total(total(total_seconds(report)),
                                             decimal_hundredths(billed.hundredths),
                                             report.entries.size());
    if (report.rounded())
        line += report_texts::unrounded_total(total(exact_total_seconds(report)));
    if (billed.cents)
        line += report_texts::total_amount(report_texts::euros(*billed.cents));
    return line + u'\n';
}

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

} // namespace view_parts

namespace {

// A field of the log as the views show it.
QString shown_field(const RangeEntries& report, const ReportEntry& entry, int field) {
    return visible_text(report.field(entry, field));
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

} // namespace

namespace view_parts {

QString csv_log_text(const QString& text) {
    return csv_text(inert(visible_text(text)));
}

QString csv_decimal(qint64 hundredths) {
    return csv_text(decimal_hundredths(hundredths));
}

void append_csv_line(QByteArray& csv, const QStringList& row) {
    csv += row.join(u';').toUtf8();
    csv += "\r\n";
}

QByteArray csv_lines(const RangeEntries& report, const QList<QStringList>& rows) {
    QByteArray bytes("\xef\xbb\xbf");
    for (const HeadNote& note : head_notes(report, false))
        append_csv_line(bytes, {note.kind, csv_text(note.text)});
    for (const QStringList& row : rows)
        append_csv_line(bytes, row);
    return bytes;
}

QStringList with_unrounded(const RangeEntries& report, QStringList row, qsizetype column,
                           const QString& value) {
    if (report.rounded())
        row.insert(column, value);
    return row;
}

QStringList with_amount(const RangeEntries& report, QStringList row, const QString& field) {
    if (report.rates.any())
        row.insert(row.size() - 1, field);
    return row;
}

QString amount_field(const Billed& billed) {
    return billed.cents ? csv_decimal(*billed.cents) : QString();
}

} // namespace view_parts

qint64 hours_in_hundredths(qint64 seconds) {
    const quint64 magnitude = seconds < 0 ? 0 - quint64(seconds) : quint64(seconds);
    // Hundredths of an hour are 36 seconds; from 18 seconds on, round up.
    const qint64 hundredths = qint64(magnitude / 36 + (magnitude % 36 >= 18 ? 1 : 0));
    return seconds < 0 ? -hundredths : hundredths;
}

QString decimal_hundredths(qint64 hundredths) {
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

// "(1:02:03)": the time without rounding, beside the rounded one.
qsizetype unrounded_width(const TotalText& exact) {
    return exact.size + 2;
}

// A day's entries with their rounded times, or, where a day is rounded as a
// whole, their times without rounding alone.
bool entries_rounded_alone(const RangeEntries& report) {
    return report.round_per == RoundingLevel::Entry;
}

bool shows_entries(const RangeEntries& report) {
    return !report.rounded() || report.round_per != RoundingLevel::TextAndDay;
}

// Each day's text-and-day blocks, when the view shows them.
QList<QList<DayBlock>> blocks_of_days(const RangeEntries& report, const QList<DaySum>& days) {
    QList<QList<DayBlock>> blocks;
    if (shows_entries(report))
        return blocks;
    for (const DaySum& day : days)
        blocks.append(day_blocks(report, day));
    return blocks;
}

TimeWidths day_widths(const RangeEntries& report, const QList<DaySum>& days,
                      const QList<QList<DayBlock>>& blocks) {
    TimeWidths widths{total_text(0).size, 0};
    const auto widen = [&](std::optional<qint64> seconds, qint64 exact) {
        if (seconds)
            widths.time = std::max(widths.time, total_text(*seconds).size);
        widths.exact = std::max(widths.exact, unrounded_width(total_text(exact)));
    };
    if (shows_entries(report))
        for (const ReportEntry& entry : report.entries)
            widen(entries_rounded_alone(report) ? std::optional(entry.seconds) : std::nullopt,
                  entry.exact_seconds);
    for (const QList<DayBlock>& day : blocks)
        for (const DayBlock& block : day)
            widen(block.seconds, block.exact_seconds);
    for (const DaySum& day : days)
        widen(day.seconds, day.exact_seconds);
    return widths;
}

void append_left_justified(QByteArray& text, QByteArrayView cell, qsizetype width) {
    text.append(cell);
    text.append(std::max(width - cell.size(), qsizetype(0)), ' ');
}

QByteArray shown_text(const QString& text) {
    return visible_text(text).toUtf8();
}

// Printable ASCII, which stands in a line as it is and takes a column a byte.
bool plain_ascii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// The view per day, written as bytes as the grid is: a million entries are a
// million lines. Each distinct text is made visible once.
class DayLines {
public:
    DayLines(const RangeEntries& report, const TimeWidths& widths)
        : report(report), widths(widths), shown_texts(report.texts, shown_text) {}

    void append_day(const DaySum& day, const QList<DayBlock>& blocks) {
        text.append((u'\n' + report_texts::long_date(day.date) + u'\n').toUtf8());
        if (shows_entries(report))
            for (qsizetype index = day.first; index < day.first + day.count; ++index)
                append_entry(report.entries[index]);
        for (const DayBlock& block : blocks)
            append_block(block);
        text.append(day_sum_label);
        append_times(day.seconds, day.exact_seconds);
        text.append('\n');
    }

    QByteArray text;

private:
    // `seconds` empty leaves the rounded column empty.
    void append_times(std::optional<qint64> seconds, qint64 exact) {
        const TotalText time = seconds ? total_text(*seconds) : TotalText{};
        text.append(std::max(widths.time - time.size, qsizetype(0)), ' ').append(time.view());
        if (report.rounded()) {
            const TotalText unrounded = total_text(exact);
            text.append(GAP_BYTES);
            text.append(std::max(widths.exact - unrounded_width(unrounded), qsizetype(0)), ' ');
            text.append('(').append(unrounded.view()).append(')');
        }
    }

    // A field of the log, padded; one with control or other than ASCII
    // characters as visible_text shows it, padded by characters.
    void append_field(const ReportEntry& entry, int field) {
        const QByteArrayView bytes = line_field(report.line(entry), field);
        if (plain_ascii(bytes))
            append_left_justified(text, bytes, TIME_WIDTH);
        else
            text.append(visible_text(QString::fromUtf8(bytes)).leftJustified(TIME_WIDTH).toUtf8());
    }

    void append_entry(const ReportEntry& entry) {
        text.append(INDENT_BYTES);
        append_field(entry, START_FIELD);
        text.append(GAP_BYTES);
        if (entry.running)
            text.append(running_end);
        else
            append_field(entry, END_FIELD);
        text.append(GAP_BYTES);
        append_times(entries_rounded_alone(report) ? std::optional(entry.seconds) : std::nullopt,
                     entry.exact_seconds);
        text.append(GAP_BYTES);
        append_text(entry.text, false, entry.seconds < 0);
    }

    // Where the start and end of an entry stand, a block has its entries' number.
    void append_block(const DayBlock& block) {
        text.append(INDENT_BYTES);
        text.append((report_texts::entry_count(block.entries).leftJustified(TWO_TIMES) + GAP)
                        .toUtf8());
        append_times(block.seconds, block.exact_seconds);
        text.append(GAP_BYTES);
        append_text(block.text, block.running, block.negative);
    }

    void append_text(int number, bool running, bool negative) {
        text.append(shown_texts.of(number));
        if (running || negative)
            text.append(marks(running, negative).toUtf8());
        text.append('\n');
    }

    static constexpr qsizetype TWO_TIMES = 2 * TIME_WIDTH + GAP_BYTES.size();

    const RangeEntries& report;
    const TimeWidths widths;
    BytesPerText shown_texts;
    const QByteArray running_end = report_texts::RUNNING.leftJustified(TIME_WIDTH).toUtf8();
    const QByteArray day_sum_label =
        (INDENT + report_texts::DAY_SUM.leftJustified(TWO_TIMES) + GAP).toUtf8();
};

} // namespace

namespace view_parts {

QString sum_table(const RangeEntries& report, const QList<SumLine>& lines, const QString& name_heading) {
    if (lines.isEmpty())
        return report_texts::NO_ENTRIES + u'\n';
    const bool amounts = report.rates.any();
    const QString& entries = report_texts::ENTRIES_HEADING;
    const QString& hours = report_texts::HOURS_HEADING;
    qsizetype time_width = total(0).size();
    qsizetype amount_width = report_texts::AMOUNT_HEADING.size();
    for (const SumLine& line : lines) {
        time_width = std::max(time_width, total(line.seconds).size());
        if (line.billed.cents)
            amount_width = std::max(amount_width, report_texts::euros(*line.billed.cents).size());
    }
    const auto row = [&](const QString& time, const QString& hour, const QString& amount,
                         const QString& count, const QString& name) {
        QString text = INDENT + time.rightJustified(time_width) + GAP;
        if (amounts)
            text += hour.rightJustified(hours.size()) + GAP + amount.rightJustified(amount_width) +
                    GAP;
        return text + count.rightJustified(entries.size()) + GAP + name + u'\n';
    };
    QString text = row(report_texts::TIME_HEADING, hours, report_texts::AMOUNT_HEADING, entries,
                       name_heading);
    for (const SumLine& line : lines)
        text += row(total(line.seconds), decimal_hundredths(line.billed.hundredths),
                    line.billed.cents ? report_texts::euros(*line.billed.cents) : QString(),
                    QString::number(line.entries), line.name);
    return text;
}

} // namespace view_parts

QByteArray days_text(const RangeEntries& report, const ReportRange& range) {
    const QList<DaySum> days = day_sums(report);
    const QList<QList<DayBlock>> blocks = blocks_of_days(report, days);
    DayLines lines(report, day_widths(report, days, blocks));
    QString head = head_lines(report, range, true);
    if (days.isEmpty())
        head += u'\n' + report_texts::NO_ENTRIES + u'\n';
    lines.text = head.toUtf8();
    for (qsizetype day = 0; day < days.size(); ++day)
        lines.append_day(days[day], blocks.value(day));
    // Its amount is the view per text's: the sum of the texts' amounts.
    const Billed total =
        report.rates.any() ? billed_texts(report, text_sums(report)).total : total_hours(report);
    return lines.text.append((u'\n' + grand_total_line(report, total)).toUtf8());
}

QByteArray texts_text(const RangeEntries& report, const ReportRange& range) {
    const QList<TextSum> sums = text_sums(report);
    const LinesBilled billed = billed_texts(report, sums);
    QList<SumLine> lines;
    for (qsizetype at = 0; at < sums.size(); ++at) {
        const TextSum& sum = sums[at];
        lines.append({visible_text(sum.text) + marks(sum.running, sum.negative), sum.seconds,
                      sum.entries, billed.lines[at]});
    }
    const QString text = head_lines(report, range, false) + u'\n' +
                         sum_table(report, lines, report_texts::TEXT_HEADING) + u'\n' +
                         grand_total_line(report, billed.total);
    return text.toUtf8();
}

namespace {

struct GridWidths {
    qsizetype day = 0;
    qsizetype sum = 0;
    qsizetype amount = 0;
};

QString amount_cell(const Billed& billed) {
    return billed.cents ? report_texts::euros(*billed.cents) : QString();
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
        widths.amount = std::max(widths.amount, amount_cell(week.week).size());
        for (const Billed& row : week.rows)
            widths.amount = std::max(widths.amount, amount_cell(row).size());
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
// millions of cells. An amount, which only a report with amounts has, is
// not ASCII.
void append_grid_line(QByteArray& text, const GridRow& row, const GridWidths& widths,
                      QByteArrayView label, const std::optional<QString>& amount) {
    text.append(INDENT_BYTES);
    for (int day = 0; day < DAYS_PER_WEEK; ++day) {
        append_right_justified(
            text, row.has_day(day) ? total_text(row.seconds[day]).view() : QByteArrayView(),
            widths.day);
        text.append(GAP_BYTES);
    }
    append_right_justified(text, total_text(row.sum).view(), widths.sum);
    if (amount)
        text.append(GAP_BYTES).append(amount->rightJustified(widths.amount).toUtf8());
    text.append(GAP_BYTES).append(label).append('\n');
}

// The heading over a grid's names.
const QString& names_heading(GridRows rows) {
    return rows == GridRows::PerGroup ? report_texts::GROUP_HEADING : report_texts::TEXT_HEADING;
}

void append_week_block(QByteArray& text, const GridWeek& week, const GridWidths& widths,
                       const std::optional<WeekBilled>& billed, GridRows rows) {
    QString head = u'\n' + report_texts::week_heading(week.monday) + u'\n' + INDENT;
    for (int day = 0; day < DAYS_PER_WEEK; ++day)
        head +=
            report_texts::day_heading(week.monday.addDays(day)).rightJustified(widths.day) + GAP;
    head += report_texts::DAY_SUM.rightJustified(widths.sum) + GAP;
    if (billed)
        head += report_texts::AMOUNT_HEADING.rightJustified(widths.amount) + GAP;
    text.append((head + names_heading(rows) + u'\n').toUtf8());
    const auto amount = [&](const Billed& line) {
        return billed ? std::optional(amount_cell(line)) : std::nullopt;
    };
    for (qsizetype at = 0; at < week.rows.size(); ++at) {
        const GridRow& row = week.rows[at];
        append_grid_line(text, row, widths,
                         (visible_text(row.text) + marks(row.running, row.negative)).toUtf8(),
                         amount(billed ? billed->rows[at] : Billed()));
    }
    append_grid_line(text, week.sums, widths, report_texts::DAY_SUM.toUtf8(),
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
    QByteArray text = head.toUtf8();
    for (qsizetype week = 0; week < weeks.size(); ++week)
        append_week_block(text, weeks[week], widths,
                          billed.isEmpty() ? std::nullopt : std::optional(billed[week]), rows);
    return text.append((u'\n' + grand_total_line(report, total)).toUtf8());
}

namespace {

// With rounding, the time without it goes after the hours.
constexpr qsizetype DAYS_CSV_UNROUNDED_COLUMN = 6;
constexpr qsizetype TEXTS_CSV_UNROUNDED_COLUMN = 5;

// A row of the CSV per day: an entry, a text-and-day block or a sum. Where a
// day is rounded as a whole, an entry has only its time without rounding.
struct DayRow {
    QString kind;
    QString start;
    QString end;
    std::optional<qint64> seconds;
    qint64 exact = 0;
    QString text;
    QString note;
};

QStringList day_row(const RangeEntries& report, const DayRow& row, const QString& date,
                    std::optional<qint64> hundredths) {
    return with_unrounded(report,
                          {row.kind, date, row.start, row.end,
                           row.seconds ? total(*row.seconds) : QString(),
                           hundredths ? csv_decimal(*hundredths) : QString(), row.text, row.note},
                          DAYS_CSV_UNROUNDED_COLUMN, total(row.exact));
}

DayRow entry_row(const RangeEntries& report, const ReportEntry& entry) {
    const QString end = entry.running ? QString() : shown_field(report, entry, END_FIELD);
    return {report_texts::ENTRY_ROW,
            csv_value(inert(shown_field(report, entry, START_FIELD))),
            csv_value(inert(end)),
            entries_rounded_alone(report) ? std::optional(entry.seconds) : std::nullopt,
            entry.exact_seconds,
            csv_log_text(report.text(entry)),
            report_texts::notes(entry.running, entry.seconds < 0)};
}

QList<DayRow> day_rows(const RangeEntries& report, const DaySum& day, const QList<DayBlock>& blocks) {
    QList<DayRow> rows;
    if (shows_entries(report))
        for (qsizetype index = day.first; index < day.first + day.count; ++index)
            rows.append(entry_row(report, report.entries[index]));
    for (const DayBlock& block : blocks)
        rows.append({report_texts::TEXT_ROW, {}, {}, block.seconds, block.exact_seconds,
                     csv_log_text(report.texts.text(block.text)),
                     report_texts::notes(block.running, block.negative)});
    return rows;
}

// A day's rows with their hours, which add up to the day's, then its sum.
void append_day(QByteArray& csv, const RangeEntries& report, const DaySum& day,
                const QList<DayBlock>& blocks, qint64 day_hundredths) {
    const QString date = day.date.toString(QLatin1String(DATE_FORMAT));
    const QList<DayRow> rows = day_rows(report, day, blocks);
    QList<qint64> seconds;
    for (const DayRow& row : rows)
        seconds.append(row.seconds.value_or(0));
    const QList<qint64> hundredths = apportion_hundredths(seconds, day_hundredths);
    for (qsizetype at = 0; at < rows.size(); ++at)
        append_csv_line(csv, day_row(report, rows[at], date,
                                     rows[at].seconds ? std::optional(hundredths[at])
                                                      : std::nullopt));
    const DayRow sum{report_texts::DAY_SUM_ROW, {}, {}, day.seconds, day.exact_seconds, {}, {}};
    append_csv_line(csv, day_row(report, sum, date, day_hundredths));
}

QStringList text_row(const RangeEntries& report, const QString& kind, const QString& text,
                     const TextSum& sum, const Billed& billed) {
    return with_amount(report,
                       with_unrounded(report,
                                      {kind, text, QString::number(sum.entries), total(sum.seconds),
                                       csv_decimal(billed.hundredths),
                                       report_texts::notes(sum.running, sum.negative)},
                                      TEXTS_CSV_UNROUNDED_COLUMN, total(sum.exact_seconds)),
                       amount_field(billed));
}

} // namespace

// Each day's rows are written as they are made: a million entries held as
// lists of fields would take gigabytes.
QByteArray days_csv(const RangeEntries& report) {
    QByteArray csv = csv_lines(
        report, {with_unrounded(report, report_texts::DAYS_CSV_HEADER, DAYS_CSV_UNROUNDED_COLUMN,
                                report_texts::UNROUNDED_HEADING)});
    const QList<DaySum> days = day_sums(report);
    const QList<QList<DayBlock>> blocks = blocks_of_days(report, days);
    const qint64 total_hundredths = total_hours(report).hundredths;
    QList<qint64> seconds;
    for (const DaySum& day : days)
        seconds.append(day.seconds);
    const QList<qint64> hundredths = apportion_hundredths(seconds, total_hundredths);
    for (qsizetype day = 0; day < days.size(); ++day)
        append_day(csv, report, days[day], blocks.value(day), hundredths[day]);
    append_csv_line(csv, day_row(report,
                                 {report_texts::TOTAL_ROW, {}, {}, total_seconds(report),
                                  exact_total_seconds(report), {}, {}},
                                 QString(), total_hundredths));
    return csv;
}

QByteArray texts_csv(const RangeEntries& report) {
    QList<QStringList> rows{with_amount(report,
                                        with_unrounded(report, report_texts::TEXTS_CSV_HEADER,
                                                       TEXTS_CSV_UNROUNDED_COLUMN,
                                                       report_texts::UNROUNDED_HEADING),
                                        report_texts::AMOUNT_HEADING)};
    const QList<TextSum> sums = text_sums(report);
    const LinesBilled billed = billed_texts(report, sums);
    for (qsizetype at = 0; at < sums.size(); ++at)
        rows.append(text_row(report, report_texts::TEXT_ROW, csv_log_text(sums[at].text), sums[at],
                             billed.lines[at]));
    TextSum all;
    all.entries = report.entries.size();
    all.seconds = total_seconds(report);
    all.exact_seconds = exact_total_seconds(report);
    rows.append(text_row(report, report_texts::TOTAL_ROW, QString(), all, billed.total));
    return csv_lines(report, rows);
}

namespace {

// The column of the texts' or groups' names.
constexpr qsizetype GRID_CSV_NAME_COLUMN = 2;

// Written as bytes, as the grid's text is.
void append_grid_row(QByteArray& csv, const RangeEntries& report, const QString& kind,
                     const QString& week, const QString& text, const GridRow& row,
                     const Billed& billed, const QString& note) {
    csv.append((kind + u';' + week + u';' + text).toUtf8());
    for (int day = 0; day < DAYS_PER_WEEK; ++day) {
        csv.append(';');
        if (row.has_day(day))
            csv.append(total_text(row.seconds[day]).view());
    }
    csv.append(';').append(total_text(row.sum).view());
    csv.append(with_amount(report, {csv_decimal(billed.hundredths), note}, amount_field(billed))
                   .join(u';')
                   .prepend(u';')
                   .toUtf8())
        .append("\r\n");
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
    QByteArray csv = csv_lines(report, {with_amount(report, header, report_texts::AMOUNT_HEADING)});
    const QString& kind =
        rows == GridRows::PerGroup ? report_texts::GROUP_ROW : report_texts::TEXT_ROW;
    const QList<GridWeek> weeks = week_grid(report, rows);
    const WeeksBilled weeks_billed = billed_weeks(report, weeks);
    const QList<WeekBilled>& billed = weeks_billed.weeks;
    const Billed& total = weeks_billed.total;
    for (qsizetype at = 0; at < weeks.size(); ++at) {
        const GridWeek& week = weeks[at];
        const QString name = report_texts::week_heading(week.monday);
        csv.append(week_row(week, name));
        for (qsizetype row = 0; row < week.rows.size(); ++row)
            append_grid_row(csv, report, kind, name,
                            csv_log_text(week.rows[row].text), week.rows[row],
                            billed[at].rows[row],
                            report_texts::notes(week.rows[row].running, week.rows[row].negative));
        append_grid_row(csv, report, report_texts::WEEK_SUM_ROW, name, QString(), week.sums,
                        billed[at].week, QString());
    }
    GridRow all;
    all.sum = total_seconds(report);
    append_grid_row(csv, report, report_texts::TOTAL_ROW, QString(), QString(), all, total,
                    QString());
    return csv;
}
