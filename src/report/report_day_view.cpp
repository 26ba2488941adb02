// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_output.h"
#include "report/report_rounding.h"
#include "report/report_texts.h"
#include "report/view_parts.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

#include <algorithm>

using namespace view_parts;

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
        append_text(entry.text, false, entry.seconds < 0, report.billing_notes.value(entry.row));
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

    void append_text(int number, bool running, bool negative, const QString& billed = {}) {
        text.append(shown_texts.of(number));
        if (running || negative)
            text.append(marks(running, negative).toUtf8());
        if (!billed.isEmpty())
            text.append(("  [" + billed + u']').toUtf8());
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

namespace {

// With rounding, the time without it goes after the hours.
constexpr qsizetype DAYS_CSV_UNROUNDED_COLUMN = 6;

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

QString with_billing_note(const QString& notes, const QString& billed) {
    return notes.isEmpty() || billed.isEmpty() ? notes + billed : notes + QStringLiteral(", ") + billed;
}

DayRow entry_row(const RangeEntries& report, const ReportEntry& entry) {
    const QString end = entry.running ? QString() : shown_field(report, entry, END_FIELD);
    return {report_texts::ENTRY_ROW,
            csv_value(inert(shown_field(report, entry, START_FIELD))),
            csv_value(inert(end)),
            entries_rounded_alone(report) ? std::optional(entry.seconds) : std::nullopt,
            entry.exact_seconds,
            csv_log_text(report.text(entry)),
            with_billing_note(report_texts::notes(entry.running, entry.seconds < 0),
                              report.billing_notes.value(entry.row))};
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
