// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report.h"
#include "report/report_amounts.h"

#include <QDate>
#include <QList>
#include <QString>

// A line of a timesheet: one entry, the entries of one text on one day, or
// a group's entries of one day, as the report rounds them.
struct TimesheetLine {
    QDate date;
    // What was done, without the group's name before it; a day's texts
    // joined where the line is the day's.
    QString text;
    qint64 seconds = 0;
    bool running = false;
    bool negative = false;
    Billed billed;
};

// One group's part, a customer's: its lines by day and what they add up to.
struct TimesheetGroup {
    QString name;
    QList<TimesheetLine> lines;
    qint64 seconds = 0;
    Billed billed;
};

// The report's figures as a timesheet shows them: each group's lines' hours
// add up to the group's as the view per group apportions them, the groups'
// to the report's total; each line's amount is its hours at its group's
// rate, a sum's amount that of its lines.
struct Timesheet {
    QList<TimesheetGroup> groups;
    qint64 seconds = 0;
    Billed billed;
};

// The groups in the order of the view per group, the largest first.
Timesheet timesheet_of(const RangeEntries& report);
// `sheet` with one group alone, its figures the document's.
Timesheet of_group(const TimesheetGroup& group);
