// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wording/wording.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// A pattern of the working-time record that matched no entry of its range,
// by the option's long name.
struct UnmatchedPattern {
    QString option;
    QString pattern;
    friend bool operator==(const UnmatchedPattern&, const UnmatchedPattern&) = default;
};

// What pensumo-bericht tells the program that started it beside what it
// prints, so that program learns what happened without reading the
// sentences on standard error: the workbook or the timesheets it wrote, the
// lines of the log it skipped, the groups' rates that found no entries, the
// working-time record's patterns that matched nothing, and, when it failed,
// why, in its own words. The report writes it on the descriptor that
// --status-fd names.
struct ReportStatus {
    // As the report's messages show their paths; empty where none was written.
    QString workbook;
    QStringList timesheets;
    wording::SkippedLines skipped;
    QStringList rates_without_entries;
    QList<UnmatchedPattern> patterns_matching_nothing;
    // A sentence a line.
    QStringList failure;

    friend bool operator==(const ReportStatus&, const ReportStatus&) = default;
};

// A line for each thing said, "key value", its value without control
// characters; what is not there has no line.
QByteArray status_lines(const ReportStatus& status);
// Lines of keys it does not know count for nothing.
ReportStatus read_status(QByteArrayView lines);
// Writes the status's lines on the open `descriptor`, as far as it takes
// them: the program that passed it learns of one it cannot read from the
// report's exit code.
void send_status(int descriptor, const ReportStatus& status);
