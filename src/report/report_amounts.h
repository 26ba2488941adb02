// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/apportion.h"
#include "report/report.h"
#include "report/report_grid.h"

#include <optional>

// What a line of a view bills as printed: hundredths of an hour and, where
// it has a rate, cents: its printed hours times its rate, to the cent, so
// that a line can be checked by hand. A sum's cents are those of the lines
// under it.
struct Billed {
    qint64 hundredths = 0;
    std::optional<qint64> cents;
};

// `hundredths` of an hour at `rate` cents an hour, rounded to the cent half
// away from zero; none without a rate.
std::optional<qint64> amount_of(qint64 hundredths, std::optional<qint64> rate);

// The rate of a text's group; none when the report has no amounts or no
// rate fits.
std::optional<qint64> rate_of_text(const RangeEntries& report, const QString& text);

// The groups' rates that match no group of the report's entries, as given.
QStringList rates_without_entries(const RangeEntries& report);

// The whole report's hundredths, the total time's rounded to the hundredth,
// which every view's lines add up to; its cents are its lines', none yet (0
// for a report with rates).
Billed total_hours(const RangeEntries& report);

// Lines of `seconds` under `above`'s hundredths, each at its rate: their
// hundredths apportioned so that they add up to `above`'s, their cents from
// them. A line without a rate gets no cents.
QList<Billed> billed_lines(const QList<qint64>& seconds, const QList<std::optional<qint64>>& rates,
                           qint64 above);

// `above` with the sum of its lines' cents; none where no line has any.
Billed with_cents_of(Billed above, const QList<Billed>& lines);

// A view of lines under the grand total: the total, the lines.
struct LinesBilled {
    Billed total;
    QList<Billed> lines;
};
LinesBilled billed_texts(const RangeEntries& report, const QList<TextSum>& sums);

// What each week of a grid and each of its rows bill: the rows add up to
// their week, the weeks to the grand total.
struct WeekBilled {
    Billed week;
    QList<Billed> rows;
};
struct WeeksBilled {
    Billed total;
    QList<WeekBilled> weeks;
};
WeeksBilled billed_weeks(const RangeEntries& report, const QList<GridWeek>& weeks);
