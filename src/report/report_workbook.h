// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/output_file.h"
#include "report/report.h"

#include <filesystem>
#include <optional>

// The report as an Office Open XML workbook for a spreadsheet, written with
// libxlsxwriter to `path`, a name the caller has made for it:
// - "Einträge": one row per entry, the date, start and end as date and time
//   cells, the time as a duration, the hours as a number, the text always as
//   text, never as a formula, and a note (läuft, negativ); a frozen heading
//   and an autofilter. A log beyond a sheet's 1,048,575 rows goes on in
//   "Einträge 2" and so on.
// - "Woche": for each ISO week with entries, a row per text and a column per
//   day ("Mo 14.12.") with their sums and the hours of each row's sum, as
//   the grid view shows them, then the grand total.
// - "Nach Text": the view per text with the grand total.
// With rounding, each time stands beside its time without rounding. Every
// sheet prints across the page, one page wide, its heading rows atop every
// page, the range in the page's header and the page's number in its footer.
// Dates before March 1900, which spreadsheets do not count alike, and times a
// hand put out of form stand there as text. Texts read back as they stand in
// the views: "_x000D_" stays those seven characters.
// The library keeps its temporary files in `folder`.
std::optional<OutputFailure> write_workbook(const RangeEntries& report, const ReportRange& range,
                                            const std::filesystem::path& path,
                                            const std::filesystem::path& folder);
