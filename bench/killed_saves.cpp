// SPDX-License-Identifier: GPL-3.0-or-later
// Kills saves at random moments, many more times than the test suite does,
// and prints how each kill left the log: whole old table, whole new table or
// damaged. Usage: killed_saves [kills]
#include "../tests/save_loop.h"
#include "log_generator.h"
#include "logfile/log_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

// Large enough that one save takes a few milliseconds, so kills land inside it.
constexpr qsizetype TABLE_ENTRIES = 20000;

struct Tables {
    QByteArray first = generate_log(TABLE_ENTRIES);
    QByteArray second = generate_log(TABLE_ENTRIES + 1);
};

int run_kills(const QString& log, int kills) {
    const Tables tables;
    if (write_log_file(log, tables.first))
        qFatal("cannot prepare the log");
    int outcomes[3] = {};
    QElapsedTimer timer;
    timer.start();
    for (int kill = 0; kill < kills; ++kill) {
        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(), {QStringLiteral("save-loop"), log});
        if (!saver.waitForReadyRead(10000))
            qFatal("the saving process did not start");
        QThread::msleep(QRandomGenerator::global()->bounded(25));
        saver.kill();
        saver.waitForFinished(10000);
        QFile file(log);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        ++outcomes[bytes == tables.first ? 0 : bytes == tables.second ? 1 : 2];
    }
    std::printf("%d kills in %.1f s: %d first table, %d second table, %d damaged\n", kills,
                double(timer.elapsed()) / 1000, outcomes[0], outcomes[1], outcomes[2]);
    return outcomes[2] == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == u"save-loop") {
        const Tables tables;
        save_loop(args.at(2), tables.first, tables.second);
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    const int kills = args.size() > 1 ? args.at(1).toInt() : 1000;
    return run_kills(folder.filePath(QStringLiteral("tasks_log.tmp")), kills);
}
