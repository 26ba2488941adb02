// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report_command.h"

#include <QIODevice>
#include <QString>
#include <functional>

// --pdf's timesheet of the whole report, or --pdf-je-gruppe's of each group
// in the folder given, each named by timesheet_file_name, each written
// through write_into_place. For ReportContext::write_timesheets.
TimesheetsWritten write_timesheets(const RangeEntries& report, const ReportRequest& request,
                                   const std::vector<KeptFile>& kept, QDate made);

// A PDF that `paint` writes into the device it is given, born as every
// output is, through write_into_place, never over one of `kept`.
std::optional<OutputFailure> write_pdf_into_place(const std::filesystem::path& path,
                                                  const std::vector<KeptFile>& kept,
                                                  const std::function<bool(QIODevice&)>& paint);

// A group's file name, one a folder can hold: "/", NUL and control
// characters made "_", as a name's first "." or "-" is, and the group's name
// shortened to keep it within 255 bytes.
QString timesheet_file_name(const QString& group, const ReportRange& range);
