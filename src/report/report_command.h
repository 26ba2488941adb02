// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

inline constexpr auto REPORT_PROGRAM = "pensumo-bericht";

struct ReportContext {
    // The wall clock: "today" for the range shortcuts, "now" for a running entry.
    QDateTime now;
    // The folder the menu entry starts Pensumo in; empty when it is not known.
    QString menu_folder;
};

struct ReportResult {
    int exit_code = 0;
    QByteArray out;
    QByteArray err;
};

inline constexpr int EXIT_REPORTED = 0;
inline constexpr int EXIT_OUTPUT_FAILED = 1;
inline constexpr int EXIT_USAGE_OR_FILE = 2;

// The whole of pensumo-bericht but its input and output: `arguments` as the
// program receives them, its first one the program's name. Reads the log,
// never writes or locks anything.
ReportResult run_report(const QStringList& arguments, const ReportContext& context);

// $XDG_DATA_HOME/pensumo when that variable holds an absolute path, otherwise
// $HOME/.local/share/pensumo; empty without either. The menu entry's launcher
// follows the same rule.
QString menu_log_folder(const QProcessEnvironment& environment);
