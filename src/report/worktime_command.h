// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/log_lookup.h"
#include "report/report_command.h"
#include "report/report_request.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

// Where the settings gave the options a report uses: the file as shown, and
// by option the line of each of its values, in order. Empty for an option
// the command line gave.
struct SettingsPlaces {
    QString file;
    QHash<QString, QList<qsizetype>> value_lines;
};

// The range the log is read for: for --arbeitszeit from a week earlier.
ReportRange range_to_read(const ReportRequest& request);

// The record as --pdf's printed form, said after what the report said, and
// the writer of its workbook.
using PrintedWorkTime = std::function<ReportOutcome(const WorkTimeReport& report, ReportOutcome said)>;
struct WorkTimeOutputs {
    PrintedWorkTime printed_form;
    WorkTimeWorkbookWriter write_workbook;
};

// --arbeitszeit over the log read for it, as text, CSV, workbook or
// printed form.
// `diagnostics` is what every report says first; after it each pattern of
// pause, urlaub and krank that matches no entry of the range, with its
// settings line where it has one.
ReportOutcome work_time_result(const ReportRequest& request, const LogLookup& log,
                               ReportOutcome diagnostics, const SettingsPlaces& places,
                               const QDateTime& now, const WorkTimeOutputs& outputs);
