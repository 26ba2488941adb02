// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "test_files.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <optional>

enum class Dialog { Failure, Note };

// The dialog program runs in the launcher's process once it has taken over.
// Its arguments show a moment after its name while the system starts it: a
// note has "--hinweis" before the text.
inline bool dialog_shows(const QProcess& process, const QByteArray& text,
                         Dialog kind = Dialog::Failure) {
    using namespace Qt::StringLiterals;
    const QString proc = u"/proc/%1/"_s.arg(process.processId());
    const QByteArray arguments = "pensumo-menu-fehler\0"_ba +
                                 (kind == Dialog::Note ? "--hinweis\0"_ba : QByteArray()) + text +
                                 '\0';
    for (int attempt = 0; attempt < 200 && process.state() != QProcess::NotRunning; ++attempt) {
        if (QFileInfo(proc + u"exe"_s).symLinkTarget().endsWith(u"/pensumo-menu-fehler"_s) &&
            file_bytes(proc + u"cmdline"_s) == arguments)
            return true;
        QTest::qWait(50);
    }
    return false;
}

// The text of the dialog the process shows, a failure's or a note's, once it
// shows one within `msecs`; nothing when it ends or shows none by then.
inline std::optional<QByteArray> dialog_text(const QProcess& process, int msecs) {
    using namespace Qt::StringLiterals;
    const QString proc = u"/proc/%1/"_s.arg(process.processId());
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < msecs && process.state() != QProcess::NotRunning) {
        const QList<QByteArray> arguments = file_bytes(proc + u"cmdline"_s).split('\0');
        // The last argument is the text, which a null byte ends.
        if (QFileInfo(proc + u"exe"_s).symLinkTarget().endsWith(u"/pensumo-menu-fehler"_s) &&
            arguments.size() >= 3 && arguments.first() == "pensumo-menu-fehler")
            return arguments.at(arguments.size() - 2);
        QTest::qWait(50);
    }
    return std::nullopt;
}
