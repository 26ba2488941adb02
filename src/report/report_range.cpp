// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_range.h"

#include "report/report_texts.h"

namespace {

ReportRange month_of(QDate day) {
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

bool is_whole_month(const ReportRange& range) {
    return range.first.day() == 1 && range.last == range.first.addMonths(1).addDays(-1);
}

} // namespace

ReportRange iso_week(QDate day) {
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

ReportRange shortcut_range(RangeShortcut shortcut, QDate today) {
    switch (shortcut) {
    case RangeShortcut::Today:
        return {today, today};
    case RangeShortcut::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case RangeShortcut::Week:
        return iso_week(today);
    case RangeShortcut::LastWeek:
        return iso_week(today.addDays(-7));
    case RangeShortcut::Month:
        return month_of(today);
    case RangeShortcut::LastMonth:
        return month_of(QDate(today.year(), today.month(), 1).addDays(-1));
    }
    return {};
}

QString describe_range(const ReportRange& range) {
    if (!range.first.isValid() && !range.last.isValid())
        return report_texts::ALL_ENTRIES;
    if (!range.first.isValid())
        return report_texts::range_until(range.last);
    if (!range.last.isValid())
        return report_texts::range_from(range.first);
    if (range.first == range.last)
        return report_texts::long_date(range.first);
    QString text = report_texts::range_of_days(range.first, range.last);
    int week_year = 0;
    const int week = range.first.weekNumber(&week_year);
    if (iso_week(range.first) == range)
        text += report_texts::week_note(week, week_year);
    else if (is_whole_month(range))
        text += report_texts::month_note(range.first);
    return text;
}
