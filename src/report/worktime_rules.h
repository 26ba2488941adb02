// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/worktime.h"

#include <QDateTime>
#include <QList>
#include <variant>

// What the Working Hours Act asks of a day, and what a day's figures show
// against it. A note says what the log shows, never whether an exception
// of the Act applies.

inline constexpr qint64 SECONDS_PER_MINUTE = 60;
// A break counts towards the least break only from this length (§ 4).
inline constexpr qint64 SHORTEST_COUNTED_BREAK_SECONDS = 15 * SECONDS_PER_MINUTE;
// No more working time without a counted break (§ 4).
inline constexpr qint64 LONGEST_STRETCH_SECONDS = 6 * SECONDS_PER_HOUR;
// No more working time a day (§ 3).
inline constexpr qint64 LONGEST_DAY_SECONDS = 10 * SECONDS_PER_HOUR;
// No less rest between two working days (§ 5).
inline constexpr qint64 SHORTEST_REST_SECONDS = 11 * SECONDS_PER_HOUR;

// The least break for more than `after_seconds` of working time (§ 4).
struct BreakStep {
    qint64 after_seconds;
    qint64 break_seconds;
};
inline constexpr BreakStep BREAK_STEPS[] = {
    {6 * SECONDS_PER_HOUR, 30 * SECONDS_PER_MINUTE},
    {9 * SECONDS_PER_HOUR, 45 * SECONDS_PER_MINUTE},
};

// Less counted break than the working time needs.
struct TooLittleBreak {
    qint64 work_seconds;
    qint64 counted_break_seconds;
    BreakStep needed;
};
// More working time in a row than the Act allows without a break.
struct TooLongWithoutBreak {
    qint64 stretch_seconds;
};
struct TooLongDay {
    qint64 work_seconds;
};
struct TooShortRest {
    qint64 rest_seconds;
    QDateTime previous_end;
};
struct WorkOnSunday {};
struct WorkOnHoliday {
    Holiday holiday;
};

using WorkNote = std::variant<TooLittleBreak, TooLongWithoutBreak, TooLongDay, TooShortRest,
                              WorkOnSunday, WorkOnHoliday>;

// The notes of a day with work, in the order above; none for a day without.
QList<WorkNote> work_notes(const WorkDay& day);
