// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report.h"
#include "report/report_grid.h"

#include <QByteArray>

// A report as UTF-8 text for the terminal: a line for the range (and one for
// any rounding), then the view, then the grand total. The log's fields show
// their control characters as escapes (visible_text), here and in the CSV,
// which is printed on a terminal as often as it is opened in a spreadsheet.
// With rounding, the view per day shows each time without rounding beside
// it in parentheses, and the grand total line ends with it.
QByteArray days_text(const RangeEntries& report, const ReportRange& range);
QByteArray texts_text(const RangeEntries& report, const ReportRange& range);
// Each ISO week with entries as a grid: a column per day, Monday first, a
// row per text (or per group), the largest sum first, and a row and a column
// of sums.
QByteArray grid_text(const RangeEntries& report, const ReportRange& range,
                     GridRows rows = GridRows::PerText);
// Each group with its sum, the largest first, and under it its texts with
// theirs; a text without a group, which is a group of its own, in one line.
QByteArray groups_text(const RangeEntries& report, const ReportRange& range);

// The same rows for a spreadsheet: a byte-order mark (so that Excel reads
// UTF-8), a header, fields separated by ";", texts in double quotes, CR LF
// line ends, hours also as a decimal number with a comma, in quotes as well.
// A field from the log that a spreadsheet would take for a formula (one that
// begins with "=", "+", "-", "@", a tab or a carriage return) gets a leading
// "'", so that it stays text. With rounding, a column "Zeit ohne Rundung"
// follows the hours; with amounts, a column "Betrag" stands before the note
// in the views of sums and the grid. The hours of the lines under a sum add
// up to the sum's hours (apportioned to the hundredth), as amounts do to
// the cent. The grid begins each week with a row of its days' headings
// ("Mo 14.12.").
QByteArray days_csv(const RangeEntries& report);
QByteArray texts_csv(const RangeEntries& report);
QByteArray grid_csv(const RangeEntries& report, GridRows rows = GridRows::PerText);
// A row for each group and a row for each of its texts, a text without a
// group as well, so that the rows of either kind add up to the total.
QByteArray groups_csv(const RangeEntries& report);

// Hours as a whole number of hundredths, rounded half away from zero: 5400 s
// is 150.
qint64 hours_in_hundredths(qint64 seconds);
// Hundredths, of an hour or of a euro, with a decimal comma: 150 is "1,50".
QString decimal_hundredths(qint64 hundredths);
