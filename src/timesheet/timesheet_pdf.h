// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timesheet/timesheet.h"

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringList>

// What a timesheet's pages show besides its figures.
struct TimesheetHead {
    // The sender, line by line; none for a timesheet without one.
    QStringList sender;
    // The range and the report's notes on its rounding, selection and rates.
    QStringList lines;
    QDate made;
    // Whether the report bills amounts, which give the table their column.
    bool amounts = false;
    // The document's title in its metadata.
    QString title;
};

// The timesheet as a PDF/A-1b on A4 in portrait, its fonts embedded, into
// `device`: the head, then each group with its heading, its table (whose
// heading row stands atop every page it goes on to) and its total, then
// the document's total; "Seite 1 von 3" at the foot of every page. A text
// too long for its column goes on in the lines under it, never cut, and a
// row too long for a page on the next. Qt's GUI must be running, with
// DejaVu Sans loaded (load_fonts). Whether it was written whole.
bool write_timesheet_pdf(const Timesheet& sheet, const TimesheetHead& head, QIODevice& device);

// Loads DejaVu Sans and its bold face by their paths for the timesheets;
// the path of one that cannot be loaded.
std::optional<QString> load_fonts();
