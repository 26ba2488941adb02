// SPDX-License-Identifier: GPL-3.0-or-later
#include "timesheet_texts.h"

#include "report/report_output.h"

namespace timesheet_texts {

namespace {

QString iso_date(QDate day) {
    return day.toString(Qt::ISODate);
}

QString period_name(const ReportRange& range) {
    if (!range.first.isValid() && !range.last.isValid())
        return {};
    if (!range.first.isValid())
        return QStringLiteral("bis ") + iso_date(range.last);
    if (!range.last.isValid())
        return QStringLiteral("ab ") + iso_date(range.first);
    if (range == month_of(range.first))
        return range.first.toString(u"yyyy-MM");
    if (range == iso_week(range.first)) {
        int week_year = 0;
        const int week = range.first.weekNumber(&week_year);
        return QStringLiteral("KW%1-%2").arg(week, 2, 10, QLatin1Char('0')).arg(week_year);
    }
    if (range.first == range.last)
        return iso_date(range.first);
    return iso_date(range.first) + QStringLiteral(" bis ") + iso_date(range.last);
}

} // namespace

QString customer(const QString& group) {
    return QStringLiteral("Kunde: ") + group;
}

QString made_on(QDate day) {
    return QStringLiteral("Erstellt am ") + report_texts::german_date(day);
}

QString hours(qint64 hundredths) {
    return decimal_hundredths(hundredths) + QStringLiteral(" Stunden");
}

QString group_total(const QString& group) {
    return QStringLiteral("Summe ") + group;
}

QString page_of(int page, int pages) {
    return QStringLiteral("Seite %1 von %2").arg(page).arg(pages);
}

QString file_name(const QString& group, const ReportRange& range) {
    const QString period = period_name(range);
    return TITLE + u' ' + group + (period.isEmpty() ? QString() : u' ' + period) +
           QStringLiteral(".pdf");
}

QString timesheet_written(const QString& path) {
    return QStringLiteral("Stundennachweis: ") + path;
}

QString font_missing(const QString& path) {
    return QStringLiteral("Die Schrift %1 fehlt; sie kommt mit dem Paket fonts-dejavu-core.")
        .arg(path);
}

} // namespace timesheet_texts
