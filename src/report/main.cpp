// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bericht: totals of Pensumo's log per day or per text.
#include "logfile/settings_file.h"
#include "report/report_command.h"
#include "report/report_modules.h"
#include "report/report_texts.h"
#include "tasklog/clock.h"

int main(int argc, char* argv[]) {
    ReportModules modules;
    const auto report = [&](const QList<QByteArray>& arguments, CommandOutput& output) {
        return run_report(arguments,
                          {Clock::now(), menu_folder(), settings_file(), modules.timesheet_writer(),
                           modules.work_time_pdf_writer(), modules.workbook_writer(),
                           modules.work_time_workbook_writer()},
                          output);
    };
    const auto application = [&](const QList<QByteArray>& arguments, int& argc, char** argv) {
        return report_application(arguments, argc, argv, modules);
    };
    return run_command(argc, argv, report_texts::HALT, report, application);
}
