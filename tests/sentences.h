// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// How a message joins its sentences wrongly, or nothing: a sentence (at the
// start of a line, or after ".", "!" or "?" and a space) that begins with a
// small letter; a sentence's end inside another, as in "(… Sicherungskopie.);";
// a line that runs into the next without an end of its own.
inline QString sentence_fault(const QString& message) {
    static const QRegularExpression small_start(QStringLiteral("(?:^|[.!?] +)\\p{Ll}"));
    static const QRegularExpression end_inside(QStringLiteral("[.!?][.;,:)]"));
    const QStringList lines = message.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QString line = lines[at].trimmed();
        if (const QRegularExpressionMatch found = small_start.match(line); found.hasMatch())
            return QStringLiteral("a small letter begins „%1“")
                .arg(line.sliced(found.capturedEnd() - 1));
        if (const QRegularExpressionMatch found = end_inside.match(line); found.hasMatch())
            return QStringLiteral("an end inside a sentence at „%1“")
                .arg(line.sliced(found.capturedStart()));
        if (at + 1 < lines.size() && !QStringLiteral(".!?:").contains(line.back()))
            return QStringLiteral("„%1“ runs into the next line").arg(line);
    }
    return {};
}
