// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report.h"

#include <span>

// Rounds the entries' times up to multiples of `minutes` at `level`, so that
// every sum is a sum of the entries and adds up to the rounded total:
// - Entry: each entry's time;
// - TextAndDay: the time of each text on each day, the entries of that text
//   and day together;
// - Day: the time of each day, all its entries together.
// A time already on a multiple, 0:00:00 among them, stays. Where entries are
// rounded together, what rounding adds is shared out among them in
// proportion to their times (largest remainder, to the second), so that a
// view that cuts across them, such as the one per text of a rounded day,
// still adds up. A negative time is a fault of the log, not work to bill: it
// stays as it is, out of every rounding, marked negative like without
// rounding.
void round_entries(RangeEntries& report, int minutes, RoundingLevel level);

// The entries of one text on one day, as the text-and-day level rounds them.
struct DayBlock {
    // Its text's number in RangeEntries::texts.
    int text = 0;
    qsizetype entries = 0;
    qint64 seconds = 0;
    qint64 exact_seconds = 0;
    bool running = false;
    bool negative = false;
};

// A day's blocks in the order their texts first appear that day.
QList<DayBlock> day_blocks(const RangeEntries& report, const DaySum& day);

// Every day's blocks in one list: a million entries make hundreds of
// thousands of them, too many to hold in a list a day.
struct DaysBlocks {
    QList<DayBlock> blocks;
    // Where each day's blocks begin in `blocks`, and after them its end.
    QList<qsizetype> starts{0};
    std::span<const DayBlock> of_day(qsizetype day) const {
        return {blocks.cbegin() + starts[day], blocks.cbegin() + starts[day + 1]};
    }
};

DaysBlocks days_blocks(const RangeEntries& report, const QList<DaySum>& days);
