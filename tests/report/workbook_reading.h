// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

// A workbook's lines as tests/report/read_workbook.py prints them through
// Debian's openpyxl, each line's fields with "-" for what is unset; a single
// line "error" and the reader's standard error where it fails.
inline QList<QStringList> workbook_lines(const QString& workbook) {
    QProcess reader;
    reader.start(QStringLiteral(SYSTEM_PYTHON3), {QStringLiteral(READ_WORKBOOK_SCRIPT), workbook});
    if (!reader.waitForFinished(60'000) || reader.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromUtf8(reader.readAllStandardError())}};
    QList<QStringList> lines;
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        QStringList fields;
        for (const QJsonValue& field : QJsonDocument::fromJson(line).array())
            fields << (field.isNull() ? QStringLiteral("-") : field.toString());
        lines << fields;
    }
    return lines;
}
