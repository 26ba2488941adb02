// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_range.h"

#include "report/report_texts.h"

namespace {

bool is_whole_month(const ReportRange& range) {
    return range == month_of(range.first);
}

} // namespace

QString describe_range(const ReportRange& range) {
    // An invalid date is an open end. The open cases come first, so that the lines below have two
    // real dates to compare and to take a week number from.
    if (!range.first.isValid() && !range.last.isValid())
        return report_texts::ALL_ENTRIES;
    if (!range.first.isValid())
        return report_texts::range_until(range.last);
    if (!range.last.isValid())
        return report_texts::range_from(range.first);
    if (range.first == range.last)
        return report_texts::long_date(range.first);
    QString text = report_texts::range_of_days(range.first, range.last);
    // The week's year can differ from the calendar year: Monday, 30.12.2024 lies in week 1 of
    // 2025.
    int week_year = 0;
    const int week = range.first.weekNumber(&week_year);
    if (iso_week(range.first) == range)
        text += report_texts::week_note(week, week_year);
    else if (is_whole_month(range))
        text += report_texts::month_note(range.first);
    return text;
}
