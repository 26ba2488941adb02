// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "in_child.h"
#include "logfile/log_file.h"
#include "report/report_command.h"
#include "report/report_workbook.h"
#include "report/worktime_report.h"
#include "test_files.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// What the report's tests share: the fixture logs, the outputs expected of
// them, and a fresh folder per test that the report runs in.

// What a run of the report printed.
struct ReportResult {
    int exit_code = 0;
    QByteArray out;
    QByteArray err;
};

inline const QString FIXTURES = QStringLiteral(REPORT_FIXTURES);
inline const QString EXPECTED = QStringLiteral(REPORT_EXPECTED);
// Where the settings tests put the file, in the test's folder.
inline const QString SETTINGS_FILE = QStringLiteral("konfig/pensumo/bericht.conf");
inline const QByteArray BOM("\xef\xbb\xbf");

inline QDateTime at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0,
                    int msecs = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msecs));
}

inline void copy_fixture(const QString& name) {
    QVERIFY2(QFile::copy(FIXTURES + u'/' + name, QString::fromLatin1(LOG_FILE_NAME)),
             qPrintable(name));
}

// A file of tests/report/expected, byte for byte.
inline QByteArray expected_output(const QString& name) {
    return file_bytes(EXPECTED + u'/' + name);
}

// An output against its file of tests/report/expected. One that differs is
// left in the build's tests/report/actual under the same name, to be diffed.
inline void compare_with_expected(const QByteArray& output, const QString& name) {
    const QByteArray expected = expected_output(name);
    if (output != expected && QDir().mkpath(QStringLiteral(REPORT_ACTUAL)))
        write_file(QStringLiteral(REPORT_ACTUAL "/") + name, output);
    QVERIFY2(output == expected,
             qPrintable(QStringLiteral("diff %1/%2 " REPORT_ACTUAL "/%2").arg(EXPECTED, name)));
}

// A test's folder, entered by init() and left by cleanup(), and the report
// run in it.
class ReportFolder {
protected:
    void enter() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        previous_folder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder->path()));
        settings.reset();
    }

    // QTemporaryDir cannot name what is not UTF-8.
    void leave() {
        QDir::setCurrent(previous_folder);
        std::error_code ignored;
        std::filesystem::remove_all(folder->path().toStdString(), ignored);
        folder.reset();
    }

    // Without a menu folder, as without HOME.
    ReportResult run(const QStringList& arguments, const QDateTime& now,
                     const QString& menu_folder = {}) {
        QList<QByteArray> encoded{"pensumo-bericht"};
        for (const QString& argument : arguments)
            encoded << argument.toUtf8();
        const MenuFolder menu = menu_folder.isEmpty()
                                    ? MenuFolder{{}, MenuFolder::Missing::HomeUnset}
                                    : MenuFolder{menu_folder.toStdString(), std::nullopt};
        RecordedOutput output;
        const int exit_code = run_report(
            encoded,
            {now, menu, settings, nullptr, nullptr, write_workbook, write_work_time_workbook},
            output);
        return {exit_code, output.out_bytes, output.err_bytes};
    }

    ReportResult run(const QList<QByteArray>& arguments, const QDateTime& now) {
        RecordedOutput output;
        const int exit_code =
            run_report(QList<QByteArray>{"pensumo-bericht"} + arguments,
                       {now, {{}, MenuFolder::Missing::HomeUnset}, settings, nullptr, nullptr,
                        write_workbook, write_work_time_workbook},
                       output);
        return {exit_code, output.out_bytes, output.err_bytes};
    }

    // In a child that has given up root for nobody, in the same folder.
    ReportResult run_as_nobody(const QStringList& arguments, const QDateTime& now) {
        constexpr uid_t NOBODY = 65534;
        if (::chmod(".", 0755) != 0)
            return {};
        const QByteArray sent = in_child([&] {
            if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
                return QByteArray("<still root>");
            const ReportResult result = run(arguments, now);
            return QByteArray::number(result.exit_code) + '\0' + result.out + '\0' + result.err;
        });
        const QList<QByteArray> parts = sent.split('\0');
        if (parts.size() != 3)
            return {-1, {}, sent};
        return {parts[0].toInt(), parts[1], parts[2]};
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString previous_folder;
    // Where the settings file would be; none unless a test puts it there.
    std::optional<std::filesystem::path> settings;
};
