// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/command_main.h"
#include "command/command_output.h"
#include "logfile/menu_folder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <filesystem>
#include <optional>

struct ReportContext {
    // The wall clock: "today" for the range shortcuts, "now" for a running entry.
    QDateTime now;
    // The folder the menu entry starts Pensumo in, or why there is none.
    MenuFolder menu_folder;
    // Where the settings file would be; nothing where there is no such place.
    std::optional<std::filesystem::path> settings_file = std::nullopt;
};

inline constexpr int EXIT_REPORTED = EXIT_DONE;
// The view or the workbook could not be written.
inline constexpr int EXIT_OUTPUT_FAILED = 1;
inline constexpr int EXIT_USAGE_OR_FILE = EXIT_FAILED;

// The whole of pensumo-bericht: `arguments` as the program receives them, its
// first one the program's name, as bytes, since a file name need not be
// UTF-8. Reads the settings file and the log, never writes or locks them;
// with --xlsx it writes the workbook, and nothing else. Writes what it prints
// into `output`, standard error first, and returns its exit code.
int run_report(const QList<QByteArray>& arguments, const ReportContext& context,
               CommandOutput& output);
