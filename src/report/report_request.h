// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report_billing.h"
#include "report/report_range.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <filesystem>
#include <optional>

// What a command line asks pensumo-bericht for.
struct ReportRequest {
    enum class Action { Report, Help, Version };
    enum class View { PerDay, PerText, Grid, PerGroup };
    // A workbook holds every view at once.
    enum class Format { Table, Csv, Workbook };

    Action action = Action::Report;
    ReportRange range;
    View view = View::PerDay;
    Format format = Format::Table;
    // --datei by the bytes of its value, which need not be UTF-8.
    std::optional<std::filesystem::path> file;
    // --xlsx, the same way.
    std::filesystem::path workbook;
    // Each entry rounded up to a multiple of this many minutes; 0 for none.
    int round_minutes = 0;
    RoundingLevel round_per = RoundingLevel::Entry;
    // --nur and --ohne, each pattern as given.
    TextFilter filter;
    // --satz as `rates.per_hour`; `rates.by_group` is the settings file's.
    Rates rates;
};

struct ParsedRequest {
    ReportRequest request;
    // Why the command line is wrong, in the words the user reads.
    std::optional<QString> usage_error;
};

// `arguments` as the program receives them, its name first, as bytes; `today`
// places the range shortcuts.
ParsedRequest parse_request(const QList<QByteArray>& arguments, QDate today);
