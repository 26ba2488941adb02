// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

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

ReportRange shortcut_range(RangeShortcut shortcut, QDate today);

// The range in German for the head of a report: "Montag, 14.12.2026",
// "14.12.2026 bis 20.12.2026 (KW 51/2026)", "ab 01.01.2000", ...
QString describe_range(const ReportRange& range);
