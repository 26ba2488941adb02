// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/apportion.h"
#include "report/report.h"
#include "report/report_grid.h"

#include <optional>

// What a line of a view bills as printed: hundredths of an hour and, where
// it has a rate, cents.
struct Billed {
    qint64 hundredths = 0;
    std::optional<qint64> cents;
};

// The exact amount of `seconds` at `rate` cents an hour, in units of
// 1/SECONDS_PER_HOUR cent; none without a rate.
std::optional<Wide> exact_amount(qint64 seconds, std::optional<qint64> rate);

// The rate of a text's group; none when the report has no amounts or no
// rate fits.
std::optional<qint64> rate_of_text(const RangeEntries& report, const QString& text);

// The whole report: its total's hundredths, and the cents of the sum of all
// its entries' exact amounts, which every view's lines add up to.
Billed billed_total(const RangeEntries& report);

// Lines under `above` with their seconds and exact amounts: their hundredths
// and cents, apportioned so that they add up to `above`'s. A line without an
// amount gets no cents.
QList<Billed> billed_lines(const QList<qint64>& seconds, const QList<std::optional<Wide>>& amounts,
                           const Billed& above);

// The lines of a view of text sums under `above`, the grand total.
QList<Billed> billed_texts(const RangeEntries& report, const QList<TextSum>& sums, const Billed& above);

// What each week of a grid and each of its rows bill: the rows add up to
// their week, the weeks to `above`, the grand total.
struct WeekBilled {
    Billed week;
    QList<Billed> rows;
};
QList<WeekBilled> billed_weeks(const RangeEntries& report, const QList<GridWeek>& weeks,
                               const Billed& above);
