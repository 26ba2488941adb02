// SPDX-License-Identifier: GPL-3.0-or-later
#include "worktime_rules.h"

namespace {

// The step of the largest least break the working time needs, if any.
std::optional<BreakStep> needed_break(qint64 work_seconds) {
    std::optional<BreakStep> needed;
    for (const BreakStep& step : BREAK_STEPS)
        if (work_seconds > step.after_seconds)
            needed = step;
    return needed;
}

} // namespace

QList<WorkNote> work_notes(const WorkDay& day) {
    QList<WorkNote> notes;
    if (!day.worked())
        return notes;
    if (const auto needed = needed_break(day.work_seconds);
        needed && day.counted_break_seconds < needed->break_seconds)
        notes.append(TooLittleBreak{day.work_seconds, day.counted_break_seconds, *needed});
    if (day.longest_stretch_seconds > LONGEST_STRETCH_SECONDS)
        notes.append(TooLongWithoutBreak{day.longest_stretch_seconds});
    if (day.work_seconds > LONGEST_DAY_SECONDS)
        notes.append(TooLongDay{day.work_seconds});
    if (day.rest_seconds && *day.rest_seconds < SHORTEST_REST_SECONDS)
        notes.append(TooShortRest{*day.rest_seconds, *day.previous_end});
    if (day.date.dayOfWeek() == Qt::Sunday)
        notes.append(WorkOnSunday{});
    if (day.holiday)
        notes.append(WorkOnHoliday{*day.holiday});
    return notes;
}
