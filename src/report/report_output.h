// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report.h"

#include <QByteArray>

// A report as UTF-8 text for the terminal: a line for the range, then the
// view, then the grand total. The log's fields show their control characters
// as escapes (visible_text), here and in the CSV, which is printed on a
// terminal as often as it is opened in a spreadsheet.
QByteArray days_text(const Report& report, const ReportRange& range);
QByteArray texts_text(const Report& report, const ReportRange& range);

// The same rows for a spreadsheet: a byte-order mark (so that Excel reads
// UTF-8), a header, fields separated by ";", texts in double quotes, CR LF
// line ends, hours also as a decimal number with a comma.
QByteArray days_csv(const Report& report);
QByteArray texts_csv(const Report& report);

// Hours with two decimals and a decimal comma, rounded half away from zero:
// 5400 s is "1,50".
QString decimal_hours(qint64 seconds);
