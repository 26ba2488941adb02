// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_range.h"

#include <QLocale>

namespace {

QString german_date(QDate day) {
    return day.toString(u"dd.MM.yyyy");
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
    case RangeShortcut::Month: {
        const QDate first(today.year(), today.month(), 1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    }
    return {};
}

QString describe_range(const ReportRange& range) {
    const QLocale german(QLocale::German, QLocale::Germany);
    if (!range.first.isValid() && !range.last.isValid())
        return QStringLiteral("alle Einträge");
    if (!range.first.isValid())
        return QStringLiteral("bis ") + german_date(range.last);
    if (!range.last.isValid())
        return QStringLiteral("ab ") + german_date(range.first);
    if (range.first == range.last)
        return german.toString(range.first, u"dddd, dd.MM.yyyy");
    QString text = german_date(range.first) + QStringLiteral(" bis ") + german_date(range.last);
    int week_year = 0;
    const int week = range.first.weekNumber(&week_year);
    if (iso_week(range.first) == range)
        text += QStringLiteral(" (KW %1/%2)").arg(week).arg(week_year);
    else if (is_whole_month(range))
        text += QStringLiteral(" (%1)").arg(german.toString(range.first, u"MMMM yyyy"));
    return text;
}
