// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bericht: totals of Pensumo's log per day or per text.
#include "command/command_main.h"
#include "logfile/menu_folder.h"
#include "logfile/settings_file.h"
#include "report/report_command.h"
#include "report/report_texts.h"
#include "tasklog/clock.h"

int main(int argc, char* argv[]) {
    namespace texts = report_texts;
    return run_command(argc, argv,
                       {texts::PROGRAM, texts::OUT_OF_MEMORY, texts::ABORTED,
                        texts::ABORTED_UNKNOWN},
                       [](const QList<QByteArray>& arguments, CommandOutput& output) {
                           return run_report(arguments,
                                             {Clock::now(), menu_folder(), settings_file()},
                                             output);
                       });
}
