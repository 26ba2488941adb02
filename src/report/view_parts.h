// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report.h"
#include "report/report_amounts.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstring>
#include <vector>

// What the report's views share: their layout, head and grand total, and
// how a CSV writes its fields.
namespace view_parts {

inline constexpr int TIME_WIDTH = 8;
inline constexpr QByteArrayView INDENT_BYTES("  ");
inline constexpr QByteArrayView GAP_BYTES("  ");
inline const QString INDENT = QString::fromLatin1(INDENT_BYTES);
inline const QString GAP = QString::fromLatin1(GAP_BYTES);

QString total(qint64 seconds);
// What the report rounds, chooses and bills, each where there is any: a
// line of the head of every view, a row atop its CSV and its sheets.
struct HeadNote {
    // The CSV's first field.
    QString kind;
    QString text;
};
QList<HeadNote> head_notes(const RangeEntries& report, bool in_parentheses);
// The range, then the head's notes.
QString head_lines(const RangeEntries& report, const ReportRange& range, bool in_parentheses);
// `billed` is total_hours(report).
QString grand_total_line(const RangeEntries& report, const Billed& billed);
// "[läuft]", "[negativ]" or both after a text; nothing when neither applies.
QString marks(bool running, bool negative);

// A line of a view of sums: its name as shown (marks and indentation
// included), its time, its number of entries and what it bills.
struct SumLine {
    QString name;
    qint64 seconds = 0;
    qsizetype entries = 0;
    Billed billed;
};
// The lines under a heading row: time, with amounts hours and amount, the
// number of entries and the name; or the line that there are none.
QString sum_table(const RangeEntries& report, const QList<SumLine>& lines, const QString& name_heading);

QString csv_text(const QString& text);
// A spreadsheet runs a field that begins so as a formula, quoted or not; the
// apostrophe makes it text there, and only there: the log keeps its text.
QString inert(const QString& field);
// A field from the log as a CSV holds it: visible, quoted and inert.
QString csv_log_text(const QString& text);
// Hundredths (of an hour, of a euro) as "1,50", in quotes, so that no
// spreadsheet splits them at their comma.
QString csv_decimal(qint64 hundredths);
// The byte-order mark, the head's notes, then the rows.
QByteArray csv_lines(const RangeEntries& report, const QList<QStringList>& rows);
void append_csv_line(QByteArray& csv, const QStringList& row);
// With rounding, the time without it goes in at `column`.
QStringList with_unrounded(const RangeEntries& report, QStringList row, qsizetype column,
                           const QString& value);
// With amounts, the amount (or its heading) goes in before the last field,
// the note.
QStringList with_amount(const RangeEntries& report, QStringList row, const QString& field);
// A line's amount as the CSV writes it; empty for a line without a rate.
QString amount_field(const Billed& billed);

// The bytes of a view, written in place: a view of a million entries writes
// tens of millions of bytes in small pieces, and QByteArray's own append
// costs many times what copying them does.
class ByteLines {
public:
    explicit ByteLines(QByteArrayView start = {}) { *this << start; }
    ByteLines(const ByteLines&) = delete;
    ByteLines& operator=(const ByteLines&) = delete;

    ByteLines& operator<<(QByteArrayView bytes) {
        if (!bytes.isEmpty())
            std::memcpy(room(bytes.size()), bytes.data(), std::size_t(bytes.size()));
        return *this;
    }
    ByteLines& operator<<(char c) {
        *room(1) = c;
        return *this;
    }
    // Nothing for a count below 1.
    ByteLines& spaces(qsizetype count) {
        if (count > 0)
            std::memset(room(count), ' ', std::size_t(count));
        return *this;
    }
    ByteLines& right_justified(QByteArrayView cell, qsizetype width) {
        return spaces(width - cell.size()) << cell;
    }
    ByteLines& left_justified(QByteArrayView cell, qsizetype width) {
        return (*this << cell).spaces(width - cell.size());
    }
    QByteArray take();

private:
    char* room(qsizetype size) {
        if (size > bytes.size() - used)
            grow(size);
        char* at = begin + used;
        used += size;
        return at;
    }
    void grow(qsizetype size);

    QByteArray bytes;
    // bytes.data(), which each append would otherwise check for sharing.
    char* begin = nullptr;
    qsizetype used = 0;
};

// A row of a CSV as bytes: ";" between its fields, CR LF after the last.
class CsvRow {
public:
    explicit CsvRow(ByteLines& lines) : lines(lines) {}
    CsvRow(const CsvRow&) = delete;
    CsvRow& operator=(const CsvRow&) = delete;
    ~CsvRow() { lines << QByteArrayView("\r\n"); }

    CsvRow& operator<<(QByteArrayView field) {
        if (!first)
            lines << ';';
        first = false;
        lines << field;
        return *this;
    }

private:
    ByteLines& lines;
    bool first = true;
};

// Bytes made once for each number, when it is first asked for: a view of a
// million entries names a few hundred texts over and over.
class BytesByNumber {
public:
    // `make` gives the bytes of a number not seen before.
    template <typename Make>
    const QByteArray& of(int number, const Make& make) {
        if (std::size_t(number) >= made.size())
            made.resize(std::size_t(number) + 1);
        QByteArray& bytes = made[std::size_t(number)];
        if (bytes.isNull())
            bytes = make();
        return bytes;
    }

private:
    std::vector<QByteArray> made;
};

// A name as the text views show it, and as a CSV holds it (csv_log_text).
QByteArray shown_name(const QString& name);
QByteArray csv_name(const QString& name);
// "  [läuft]" and the like after a name, as bytes (marks).
QByteArray mark_bytes(bool running, bool negative);
// The note of a CSV's row, as bytes (report_texts::notes).
QByteArray note_bytes(bool running, bool negative);

// Printable ASCII, which stands in a line as it is and takes a column a byte.
bool plain_ascii(QByteArrayView bytes);

// An entry's start and end as they stand in its line, found in one pass.
struct StartAndEnd {
    QByteArrayView start;
    QByteArrayView end;
};
StartAndEnd start_and_end(QByteArrayView line);

// Small texts formatted in place, as TotalText is.
struct ShortText {
    std::array<char, 32> chars{};
    qsizetype size = 0;

    QByteArrayView view() const { return QByteArrayView(chars.data(), size); }
};
// csv_decimal's bytes: "\"1,50\"".
ShortText csv_decimal_text(qint64 hundredths);
// The day in DATE_FORMAT, as the CSV writes it.
ShortText date_text(QDate day);

// A start or end time of the log as the CSV per day writes it: visible, inert
// and quoted only where it holds a separator or a quote, so that a
// spreadsheet reads a time as a time. The log's bytes as they stand where
// that changes nothing, as for every time the window wrote.
void add_csv_time(CsvRow& row, QByteArrayView field);

} // namespace view_parts
