// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/view_parts.h"

#include "report/report_output.h"
#include "report/report_texts.h"
#include "tasklog/line_format.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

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

QString inert(const QString& field) {
    static const QString formula_starts = QStringLiteral("=+-@\t\r");
    return !field.isEmpty() && formula_starts.contains(field.front()) ? u'\'' + field : field;
}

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

void ByteLines::grow(qsizetype size) {
    // Doubling keeps a million small appends linear.
    bytes.resize(std::max(used + size, 2 * bytes.size() + 4096));
    begin = bytes.data();
}

QByteArray ByteLines::take() {
    bytes.resize(used);
    begin = nullptr;
    used = 0;
    return std::move(bytes);
}

QByteArray shown_name(const QString& name) {
    return visible_text(name).toUtf8();
}

QByteArray csv_name(const QString& name) {
    return csv_log_text(name).toUtf8();
}

namespace {

// Two digits of `number`, below 100.
char* two_digits(char* at, unsigned number) {
    *at++ = char('0' + number / 10);
    *at++ = char('0' + number % 10);
    return at;
}

// "1,50", in quotes where `quoted`.
ShortText decimal_text(qint64 hundredths, bool quoted) {
    const quint64 magnitude = hundredths < 0 ? 0 - quint64(hundredths) : quint64(hundredths);
    ShortText text;
    char* end = text.chars.data();
    if (quoted)
        *end++ = '"';
    if (hundredths < 0)
        *end++ = '-';
    // Room is left for the comma, the two decimals and the quote.
    end = std::to_chars(end, text.chars.data() + text.chars.size() - 4, magnitude / 100).ptr;
    *end++ = ',';
    end = two_digits(end, unsigned(magnitude % 100));
    if (quoted)
        *end++ = '"';
    text.size = end - text.chars.data();
    return text;
}

} // namespace

bool plain_ascii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

QByteArray mark_bytes(bool running, bool negative) {
    // Most lines have none: no string to make for them.
    return running || negative ? marks(running, negative).toUtf8() : QByteArray();
}

QByteArray note_bytes(bool running, bool negative) {
    return running || negative ? report_texts::notes(running, negative).toUtf8() : QByteArray();
}

StartAndEnd start_and_end(QByteArrayView line) {
    static_assert(START_FIELD == 1 && END_FIELD == 2);
    // An entry's line has all seven fields, so each of these separators stands in it.
    const auto after_separator = [&](const char* from) {
        return static_cast<const char*>(
                   std::memchr(from, FIELD_SEPARATOR, std::size_t(line.end() - from))) +
               1;
    };
    const char* start = after_separator(line.begin());
    const char* end = after_separator(start);
    const char* total = after_separator(end);
    return {QByteArrayView(start, end - 1), QByteArrayView(end, total - 1)};
}

ShortText csv_decimal_text(qint64 hundredths) {
    return decimal_text(hundredths, true);
}

ShortText date_text(QDate day) {
    constexpr int LAST_YEAR_OF_FOUR_DIGITS = 9999;
    if (day.year() < 1 || day.year() > LAST_YEAR_OF_FOUR_DIGITS) {
        const QByteArray other = day.toString(QLatin1String(DATE_FORMAT)).toLatin1();
        ShortText text;
        text.size = std::min(other.size(), qsizetype(text.chars.size()));
        std::memcpy(text.chars.data(), other.data(), std::size_t(text.size));
        return text;
    }
    ShortText text;
    char* end = two_digits(text.chars.data(), unsigned(day.year() / 100));
    end = two_digits(end, unsigned(day.year() % 100));
    *end++ = '-';
    end = two_digits(end, unsigned(day.month()));
    *end++ = '-';
    end = two_digits(end, unsigned(day.day()));
    text.size = end - text.chars.data();
    return text;
}

void add_csv_time(CsvRow& row, QByteArrayView field) {
    static constexpr QByteArrayView formula_starts("=+-@");
    const bool stands =
        (field.isEmpty() || !formula_starts.contains(field.front())) &&
        std::all_of(field.begin(), field.end(),
                    [](char c) { return c >= 0x20 && c < 0x7f && c != ';' && c != '"'; });
    if (stands) {
        row << field;
        return;
    }
    const QString value = inert(visible_text(QString::fromUtf8(field)));
    const bool needs_quotes = value.contains(u';') || value.contains(u'"');
    row << (needs_quotes ? csv_text(value) : value).toUtf8();
}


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

qint64 hours_in_hundredths(qint64 seconds) {
    const quint64 magnitude = seconds < 0 ? 0 - quint64(seconds) : quint64(seconds);
    // Hundredths of an hour are 36 seconds; from 18 seconds on, round up.
    const qint64 hundredths = qint64(magnitude / 36 + (magnitude % 36 >= 18 ? 1 : 0));
    return seconds < 0 ? -hundredths : hundredths;
}

QString decimal_hundredths(qint64 hundredths) {
    return QString::fromLatin1(view_parts::decimal_text(hundredths, false).view());
}
