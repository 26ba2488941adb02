// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
// A bill's number, which the report's entries are recorded as billed with.
inline const QString BILL = QStringLiteral("abrechnen");
inline const QString OPEN = QStringLiteral("offen");
inline const QString BILL_AGAIN = QStringLiteral("erneut-abrechnen");
inline const QString HELP = QStringLiteral("help");
inline const QString VERSION = QStringLiteral("version");
} // namespace option_names

// Every option, in the order and groups of the help.
const QList<OptionGroup>& option_groups();

// "-h" or "--help", as the help and the messages write a name.
QString dashed(const QString& name);

// The whole of --help, laid out from option_groups().
QString help_text();
