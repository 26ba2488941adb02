// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report.h"
#include "report/report_amounts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
// `billed` is billed_total(report).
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

} // namespace view_parts
