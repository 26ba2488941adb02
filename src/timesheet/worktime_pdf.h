// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report_command.h"
#include "report/worktime_report.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// The working-time record as a form to print, sign and hand over: a PDF/A-1b
// on A4 in portrait, its fonts embedded, into `device`. The sender's lines,
// the heading "Arbeitszeitnachweis" with the range, the state and the
// contract's targets, a row a day whose notes go on in the lines under it,
// never cut, under a heading row atop every page the table goes on to; the
// range's sums, then the lines to sign; "Seite 1 von 3" at every page's
// foot. Qt's GUI must be running, with DejaVu Sans loaded (load_fonts).
// Whether it was written whole.
bool write_work_time_pdf(const WorkTimeReport& report, const QStringList& sender,
                         QIODevice& device);

// --arbeitszeit --pdf: loads the fonts and writes the form to the request's
// file through write_into_place, never over a file of `kept`; the line that
// says it was written, or why not. For ReportContext::write_work_time_pdf.
TimesheetsWritten write_work_time_form(const WorkTimeReport& report, const ReportRequest& request,
                                       const std::vector<KeptFile>& kept);
