// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bericht: totals of Pensumo's log per day or per text.
#include "logfile/settings_file.h"
#include "report/report_command.h"
#include "report/report_texts.h"
#include "tasklog/clock.h"
#include "timesheet/timesheet_writer.h"
#include "timesheet/worktime_pdf.h"

int main(int argc, char* argv[]) {
    const auto report = [](const QList<QByteArray>& arguments, CommandOutput& output) {
        return run_report(arguments,
                          {Clock::now(), menu_folder(), settings_file(), write_timesheets,
                           write_work_time_form}, output);
    };
    return run_command(argc, argv, report_texts::HALT, report, report_application);
}
