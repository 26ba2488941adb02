// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_output.h"
#include "report/report_rounding.h"
#include "report/report_texts.h"
#include "report/view_parts.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

#include <algorithm>
#include <array>

using namespace view_parts;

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

// What the entry's note says of its bills; nothing where it is on none. Most
// reports bill nothing: no entry is looked up then.
const QString* billing_note(const RangeEntries& report, const ReportEntry& entry) {
    if (report.billing_notes.isEmpty())
        return nullptr;
    const auto note = report.billing_notes.constFind(entry.row);
    return note == report.billing_notes.cend() ? nullptr : &*note;
}

// Each day's text-and-day blocks, when the view shows them.
DaysBlocks blocks_of_days(const RangeEntries& report, const QList<DaySum>& days) {
    if (shows_entries(report))
        return {{}, QList<qsizetype>(days.size() + 1, 0)};
    return days_blocks(report, days);
}

TimeWidths day_widths(const RangeEntries& report, const QList<DaySum>& days,
                      const DaysBlocks& blocks) {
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
    for (const DayBlock& block : blocks.blocks)
        widen(block.seconds, block.exact_seconds);
    for (const DaySum& day : days)
        widen(day.seconds, day.exact_seconds);
    return widths;
}

// The view per day, written as bytes as the grid is: a million entries are a
// million lines. Each distinct text is made visible once.
class DayLines {
public:
    DayLines(const RangeEntries& report, const TimeWidths& widths)
        : report(report), widths(widths) {}

    void append_day(const DaySum& day, std::span<const DayBlock> blocks) {
        text << (u'\n' + report_texts::long_date(day.date) + u'\n').toUtf8();
        if (shows_entries(report))
            for (qsizetype index = day.first; index < day.first + day.count; ++index)
                append_entry(report.entries[index]);
        for (const DayBlock& block : blocks)
            append_block(block);
        text << day_sum_label;
        append_times(day.seconds, day.exact_seconds);
        text << '\n';
    }

    ByteLines text;

private:
    // `seconds` empty leaves the rounded column empty.
    void append_times(std::optional<qint64> seconds, qint64 exact) {
        const TotalText time = seconds ? total_text(*seconds) : TotalText{};
        text.right_justified(time.view(), widths.time);
        if (report.rounded()) {
            const TotalText unrounded = total_text(exact);
            text << GAP_BYTES;
            text.spaces(widths.exact - unrounded_width(unrounded));
            text << '(' << unrounded.view() << ')';
        }
    }

    // A time of the log, padded; one with control or other than ASCII
    // characters as visible_text shows it, padded by characters.
    void append_time(QByteArrayView bytes) {
        if (plain_ascii(bytes))
            text.left_justified(bytes, TIME_WIDTH);
        else
            text << visible_text(QString::fromUtf8(bytes)).leftJustified(TIME_WIDTH).toUtf8();
    }

    void append_entry(const ReportEntry& entry) {
        const StartAndEnd times = start_and_end(report.line(entry));
        text << INDENT_BYTES;
        append_time(times.start);
        text << GAP_BYTES;
        if (entry.running)
            text << running_end;
        else
            append_time(times.end);
        text << GAP_BYTES;
        append_times(entries_rounded_alone(report) ? std::optional(entry.seconds) : std::nullopt,
                     entry.exact_seconds);
        text << GAP_BYTES;
        // A running entry says so where its end would stand.
        append_text(entry.text, false, entry.seconds < 0, billing_note(report, entry));
    }

    // Where the start and end of an entry stand, a block has its entries' number.
    void append_block(const DayBlock& block) {
        text << INDENT_BYTES;
        text << counts.of(int(block.entries), [&] {
            return (report_texts::entry_count(block.entries).leftJustified(TWO_TIMES) + GAP)
                .toUtf8();
        });
        append_times(block.seconds, block.exact_seconds);
        text << GAP_BYTES;
        append_text(block.text, block.running, block.negative);
    }

    // `billed`, where the entry is on a bill, says which.
    void append_text(int number, bool running, bool negative, const QString* billed = nullptr) {
        text << shown_texts.of(number, [&] { return shown_name(report.texts.text(number)); });
        if (running || negative)
            text << mark_bytes(running, negative);
        if (billed)
            text << ("  [" + *billed + u']').toUtf8();
        text << '\n';
    }

    static constexpr qsizetype TWO_TIMES = 2 * TIME_WIDTH + GAP_BYTES.size();

    const RangeEntries& report;
    const TimeWidths widths;
    BytesByNumber shown_texts;
    // A block's "3 Einträge", by its number of entries.
    BytesByNumber counts;
    const QByteArray running_end = report_texts::RUNNING.leftJustified(TIME_WIDTH).toUtf8();
    const QByteArray day_sum_label =
        (INDENT + report_texts::DAY_SUM.leftJustified(TWO_TIMES) + GAP).toUtf8();
};

} // namespace

QByteArray days_text(const RangeEntries& report, const ReportRange& range) {
    const QList<DaySum> days = day_sums(report);
    const DaysBlocks blocks = blocks_of_days(report, days);
    DayLines lines(report, day_widths(report, days, blocks));
    QString head = head_lines(report, range, true);
    if (days.isEmpty())
        head += u'\n' + report_texts::NO_ENTRIES + u'\n';
    lines.text << head.toUtf8();
    for (qsizetype day = 0; day < days.size(); ++day)
        lines.append_day(days[day], blocks.of_day(day));
    // Its amount is the view per text's: the sum of the texts' amounts.
    const Billed total =
        report.rates.any() ? billed_texts(report, text_sums(report)).total : total_hours(report);
    lines.text << (u'\n' + grand_total_line(report, total)).toUtf8();
    return lines.text.take();
}

namespace {

// With rounding, the time without it goes after the hours.
constexpr qsizetype DAYS_CSV_UNROUNDED_COLUMN = 6;

// A row of the CSV per day: an entry, a text-and-day block or a sum. Where a
// day is rounded as a whole, an entry has only its time without rounding.
struct DayRow {
    QByteArrayView kind;
    // As they stand in the log, for an entry.
    QByteArrayView start;
    QByteArrayView end;
    std::optional<qint64> seconds;
    qint64 exact = 0;
    QByteArrayView text;
    QByteArrayView note;
};

// The CSV per day, written as bytes as its text is; each distinct text
// quoted once.
class DayCsv {
public:
    explicit DayCsv(const RangeEntries& report)
        : lines(csv_lines(report, {with_unrounded(report, report_texts::DAYS_CSV_HEADER,
                                                  DAYS_CSV_UNROUNDED_COLUMN,
                                                  report_texts::UNROUNDED_HEADING)})),
          report(report) {}

    // A day's rows with their hours, which add up to the day's, then its sum.
    void append_day(const DaySum& day, std::span<const DayBlock> blocks, qint64 day_hundredths) {
        const ShortText date = date_text(day.date);
        rows.clear();
        billed_notes.clear();
        if (shows_entries(report))
            for (qsizetype index = day.first; index < day.first + day.count; ++index)
                rows.append(entry_row(report.entries[index]));
        for (const DayBlock& block : blocks)
            rows.append({TEXT_ROW, {}, {}, block.seconds, block.exact_seconds,
                         quoted_text(block.text), notes[note_index(block.running, block.negative)]});
        seconds.clear();
        for (const DayRow& row : std::as_const(rows))
            seconds.append(row.seconds.value_or(0));
        const QList<qint64> hundredths = apportion_hundredths(seconds, day_hundredths);
        for (qsizetype at = 0; at < rows.size(); ++at)
            append_row(rows[at], date.view(),
                       rows[at].seconds ? std::optional(hundredths[at]) : std::nullopt);
        append_row({DAY_SUM_ROW, {}, {}, day.seconds, day.exact_seconds, {}, {}}, date.view(),
                   day_hundredths);
    }

    void append_total(qint64 hundredths) {
        append_row({TOTAL_ROW, {}, {}, total_seconds(report), exact_total_seconds(report), {}, {}},
                   {}, hundredths);
    }

    ByteLines lines;

private:
    static int note_index(bool running, bool negative) { return (running ? 2 : 0) + (negative ? 1 : 0); }

    const QByteArray& quoted_text(int number) {
        return quoted_texts.of(number, [&] { return csv_name(report.texts.text(number)); });
    }

    DayRow entry_row(const ReportEntry& entry) {
        const StartAndEnd times = start_and_end(report.line(entry));
        return {ENTRY_ROW,
                times.start,
                entry.running ? QByteArrayView() : times.end,
                entries_rounded_alone(report) ? std::optional(entry.seconds) : std::nullopt,
                entry.exact_seconds,
                quoted_text(entry.text),
                entry_note(entry)};
    }

    // "läuft" or "negativ", then the bills the entry is on, as the text view
    // has them.
    QByteArrayView entry_note(const ReportEntry& entry) {
        const QByteArray& marks = notes[note_index(entry.running, entry.seconds < 0)];
        const QString* billed = billing_note(report, entry);
        if (!billed)
            return marks;
        QByteArray note = marks;
        if (!note.isEmpty())
            note += ", ";
        billed_notes.append(note + billed->toUtf8());
        return billed_notes.last();
    }

    void append_row(const DayRow& row, QByteArrayView date, std::optional<qint64> hundredths) {
        CsvRow csv(lines);
        csv << row.kind << date;
        add_csv_time(csv, row.start);
        add_csv_time(csv, row.end);
        csv << (row.seconds ? total_text(*row.seconds) : TotalText{}).view();
        csv << (hundredths ? csv_decimal_text(*hundredths) : ShortText{}).view();
        if (report.rounded())
            csv << total_text(row.exact).view();
        csv << row.text << row.note;
    }

    const RangeEntries& report;
    BytesByNumber quoted_texts;
    const QByteArray ENTRY_ROW = report_texts::ENTRY_ROW.toUtf8();
    const QByteArray TEXT_ROW = report_texts::TEXT_ROW.toUtf8();
    const QByteArray DAY_SUM_ROW = report_texts::DAY_SUM_ROW.toUtf8();
    const QByteArray TOTAL_ROW = report_texts::TOTAL_ROW.toUtf8();
    const std::array<QByteArray, 4> notes{note_bytes(false, false), note_bytes(false, true),
                                          note_bytes(true, false), note_bytes(true, true)};
    // Each day's, kept to spare allocating them anew.
    QList<DayRow> rows;
    QList<qint64> seconds;
    // The notes of the day's billed entries, which its rows point into.
    QList<QByteArray> billed_notes;
};

} // namespace

// Each day's rows are written as they are made: a million entries held as
// lists of fields would take gigabytes.
QByteArray days_csv(const RangeEntries& report) {
    DayCsv csv(report);
    const QList<DaySum> days = day_sums(report);
    const DaysBlocks blocks = blocks_of_days(report, days);
    const qint64 total_hundredths = total_hours(report).hundredths;
    QList<qint64> seconds;
    for (const DaySum& day : days)
        seconds.append(day.seconds);
    const QList<qint64> hundredths = apportion_hundredths(seconds, total_hundredths);
    for (qsizetype day = 0; day < days.size(); ++day)
        csv.append_day(days[day], blocks.of_day(day), hundredths[day]);
    csv.append_total(total_hundredths);
    return csv.lines.take();
}
