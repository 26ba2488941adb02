// SPDX-License-Identifier: GPL-3.0-or-later
#include "date_range.h"

ReportRange iso_week(QDate day) {
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday, 3, goes back two days, a
    // Monday none.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

ReportRange month_of(QDate day) {
    const QDate first(day.year(), day.month(), 1);
    // The day before the next month's first, so month lengths and leap years need no table.
    return {first, first.addMonths(1).addDays(-1)};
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
        // From 31 March this steps from 1 March back into February.
        return month_of(QDate(today.year(), today.month(), 1).addDays(-1));
    }
    return {};
}
