// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/parsed_command.h"
#include "report/report_billing.h"
#include "report/report_range.h"
#include "report/worktime_request.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

// What a command line asks pensumo-bericht for.
struct ReportRequest {
    enum class Action { Report, Help, Version };
    // GridPerGroup: --raster with --nach-gruppe, a grid's row per group;
    // WorkTime: --arbeitszeit, the working-time record.
    enum class View { PerDay, PerText, Grid, PerGroup, GridPerGroup, WorkTime };
    // A workbook holds every view at once. A timesheet is one PDF,
    // Timesheets one PDF per group in a folder.
    enum class Format { Table, Csv, Workbook, Timesheet, Timesheets };

    Action action = Action::Report;
    ReportRange range;
    View view = View::PerDay;
    Format format = Format::Table;
    // --datei by the bytes of its value, which need not be UTF-8.
    std::optional<std::filesystem::path> file;
    // --xlsx, the same way.
    std::filesystem::path workbook;
    // --pdf's file or --pdf-je-gruppe's folder, the same way.
    std::filesystem::path timesheet;
    // --absender, each line of the timesheet's sender.
    QStringList sender;
    // Each entry rounded up to a multiple of this many minutes; 0 for none.
    int round_minutes = 0;
    RoundingLevel round_per = RoundingLevel::Entry;
    // --nur and --ohne, each pattern as given.
    TextFilter filter;
    // --satz as `rates.per_hour`; the settings' lines "satz GRUPPE = BETRAG"
    // as `rates.by_group`.
    Rates rates;
    // What --arbeitszeit counts by.
    WorkTimeRequest work_time;
    // Whether the settings file applies where the command line leaves it.
    bool reads_settings = true;
    // Where the report writes its ReportStatus for the program that started
    // it; only on the command line.
    std::optional<int> status_fd;
    // --abrechnen's number: the report's entries are recorded as on that bill.
    std::optional<QString> bill;
    // --offen: only the entries on no bill.
    bool open_only = false;
    // --erneut-abrechnen: the bill may take entries already on another.
    bool bill_again = false;
};

using ParsedRequest = ParsedCommand<ReportRequest>;

struct GivenOptions;

// `arguments` as the program receives them, its name first, as bytes; `today`
// places the range shortcuts.
ParsedRequest parse_request(const QList<QByteArray>& arguments, QDate today);
// The same checks for options however they were given: on the command line,
// in the settings file or both.
// Where `part` is Some, options that need another (--runden-je needs
// --runden) may stand without it: the rest may come from elsewhere.
enum class OptionsGiven { All, Some };
ParsedRequest request_from(const GivenOptions& given, QDate today,
                           OptionsGiven part = OptionsGiven::All);

// Whether only one of the two options may be given, as two views.
bool exclude_each_other(const QString& first, const QString& second);
// Whether the option chooses the range: --von, --bis or a shortcut.
bool names_the_range(const QString& name);
// Whether the option chooses the view: --nach-text, --raster, --nach-gruppe
// (which --raster makes a grid per group) or --arbeitszeit.
bool names_a_view(const QString& name);
