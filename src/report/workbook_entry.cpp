// SPDX-License-Identifier: GPL-3.0-or-later
// The module pensumo-bericht loads to write its workbooks.
#include "report/report_modules.h"
#include "report/report_workbook.h"
#include "report/worktime_report.h"

namespace {

constexpr WorkbookFunctions FUNCTIONS{write_workbook, write_work_time_workbook};

} // namespace

extern "C" __attribute__((visibility("default"))) const WorkbookFunctions*
pensumo_workbook_functions() {
    return &FUNCTIONS;
}
