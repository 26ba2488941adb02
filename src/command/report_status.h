// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wording/wording.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// What pensumo-bericht tells the program that started it beside what it
// prints, so that program learns what happened without reading the
// sentences on standard error: the workbook it wrote, the lines of the log
// it skipped, the groups' rates that found no entries, and, when it failed,
// why, in its own words. The report writes it on the descriptor that
// --status-fd names.
struct ReportStatus {
    // As the report's messages show its path; empty where none was written.
    QString workbook;
    wording::SkippedLines skipped;
    QStringList rates_without_entries;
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
