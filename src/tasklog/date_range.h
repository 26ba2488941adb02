// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

// The days a report covers, both ends included. An invalid end is open: the
// range then reaches to the first or the last entry of the log.
struct ReportRange {
    QDate first;
    QDate last;

    bool contains(QDate day) const {
        return (!first.isValid() || day >= first) && (!last.isValid() || day <= last);
    }
    friend bool operator==(const ReportRange&, const ReportRange&) = default;
};

enum class RangeShortcut { Today, Yesterday, Week, LastWeek, Month, LastMonth };

// The ISO 8601 week, Monday to Sunday, that holds `day`.
ReportRange iso_week(QDate day);
// The calendar month that holds `day`.
ReportRange month_of(QDate day);

ReportRange shortcut_range(RangeShortcut shortcut, QDate today);
