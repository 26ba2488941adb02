// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/parsed_command.h"
#include "report/report_range.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One option of pensumo-bericht: the help lists it, the parser takes it.
struct ReportOption {
    // A one-letter name before the long one.
    QStringList names;
    // Empty for an option that takes no value.
    QString value_name;
    // A line break where the help breaks the line.
    QString description;
    // Set for the options that name a range by themselves.
    std::optional<RangeShortcut> shortcut;
    // Whether it may be given more than once, each value counting.
    bool repeatable = false;
    // Whether the help lists it: not for what only the menu's actions pass.
    bool listed = true;
};

struct OptionGroup {
    QString heading;
    QList<ReportOption> options;
};

namespace option_names {
inline const QString FROM = QStringLiteral("von");
inline const QString TO = QStringLiteral("bis");
inline const QString LOG = QStringLiteral("datei");
inline const QString BY_DAY = QStringLiteral("nach-tag");
inline const QString BY_TEXT = QStringLiteral("nach-text");
inline const QString CSV = QStringLiteral("csv");
inline const QString GRID = QStringLiteral("raster");
inline const QString ROUND = QStringLiteral("runden");
inline const QString ROUND_PER = QStringLiteral("runden-je");
inline const QString BY_GROUP = QStringLiteral("nach-gruppe");
inline const QString ONLY = QStringLiteral("nur");
inline const QString WITHOUT = QStringLiteral("ohne");
inline const QString WORKBOOK = QStringLiteral("xlsx");
inline const QString TIMESHEET = QStringLiteral("pdf");
inline const QString TIMESHEETS = QStringLiteral("pdf-je-gruppe");
// A line of the timesheet's sender; in the settings more likely than here.
inline const QString SENDER = QStringLiteral("absender");
inline const QString NO_SETTINGS = QStringLiteral("keine-einstellungen");
// A rate; in the settings also for one group.
inline const QString RATE = QStringLiteral("satz");
// The working-time record and what it counts by; "soll" also for one
// weekday.
inline const QString WORK_TIME = QStringLiteral("arbeitszeit");
inline const QString TARGET = QStringLiteral("soll");
inline const QString STATE = QStringLiteral("bundesland");
inline const QString BREAKS = QStringLiteral("pause");
inline const QString LEAVE = QStringLiteral("urlaub");
inline const QString SICKNESS = QStringLiteral("krank");
inline const QString CARRIED_BALANCE = QStringLiteral("saldo-vortrag");
// A bill's number, which the report's entries are recorded as billed with.
inline const QString BILL = QStringLiteral("abrechnen");
inline const QString OPEN = QStringLiteral("offen");
inline const QString BILL_AGAIN = QStringLiteral("erneut-abrechnen");
inline const QString HELP = HELP_OPTION;
inline const QString VERSION = VERSION_OPTION;
// The descriptor the report writes its ReportStatus on.
inline const QString STATUS_FD = QStringLiteral("status-fd");
} // namespace option_names

// Every option, in the order and groups of the help.
const QList<OptionGroup>& option_groups();
// The same as the command line is read against.
const QList<OptionSpelling>& option_spellings();

// The whole of --help, laid out from option_groups().
QString help_text();
