// SPDX-License-Identifier: GPL-3.0-or-later
// Prints how long saving and loading large logs takes, and how saves killed at
// random moments end, many more times than the test suite does.
// Usage: bench_log_file [kills]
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

// Builds a log of finished entries that differ only in the row number after the text, counted from
// 0.
QByteArray sample_table(int rows, const char* text) {
    QByteArray bytes;
    for (int row = 0; row < rows; ++row)
        bytes += QByteArray("2026-12-14|09:15:02|10:02:44|0:47:42|") + text + ' ' +
                 QByteArray::number(row) + "|No Image|Stopped\n";
    return bytes;
}

// False if the file cannot be opened or takes fewer bytes than given.
bool put_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void time_save_and_load(const QTemporaryDir& folder, int rows) {
    const QString log = folder.filePath(QStringLiteral("tasks_log.tmp"));
    const QByteArray table = sample_table(rows, "Angebot für Müller");
    QElapsedTimer timer;
    timer.start();
    // write_log_file() returns an error or nothing, so a value here means the save failed.
    if (const std::optional<QString> error = write_log_file(log, table))
        qFatal("save failed: %s", qPrintable(*error));
    const qint64 save_ms = timer.elapsed();
    timer.restart();
    const LoadedLog loaded = load_log_file(log);
    const qint64 load_ms = timer.elapsed();
    // A load that lost rows must not be printed as a fast one.
    if (loaded.parsed.rows.size() != rows)
        qFatal("loaded %lld of %d rows", qlonglong(loaded.parsed.rows.size()), rows);
    std::printf("%8d rows, %6.1f MB: save %5lld ms, load %5lld ms\n", rows,
                double(table.size()) / 1e6, save_ms, load_ms);
}

// Starts a saving process again and again, kills it and sorts what is left in the log. The two
// tables differ in text and length, so a mixture equals neither. The result is the exit status: 0
// only if no log was damaged.
int run_kills(const QTemporaryDir& folder, int kills) {
    const QString log = folder.filePath(QStringLiteral("tasks_log.tmp"));
    const QString first_source = folder.filePath(QStringLiteral("first"));
    const QString second_source = folder.filePath(QStringLiteral("second"));
    const QByteArray first = sample_table(20000, "Angebot");
    const QByteArray second = sample_table(20001, "Rückruf");
    // The log starts as the first table, so a kill before any save is complete still finds a whole
    // one.
    if (!put_file(first_source, first) || !put_file(second_source, second) || !put_file(log, first))
        qFatal("cannot prepare the folder");
    const QString helper =
        QCoreApplication::applicationDirPath() + QStringLiteral("/log_file_helper");
    int outcomes[3] = {};
    QElapsedTimer timer;
    timer.start();
    for (int kill = 0; kill < kills; ++kill) {
        QProcess saver;
        saver.start(helper, {QStringLiteral("save-loop"), log, first_source, second_source});
        // The helper's first output shows that it is running; only then does the random delay
        // begin.
        if (!saver.waitForReadyRead(10000))
            qFatal("helper did not start");
        // From 0 to 24 ms, so that the kills fall on different moments of a save.
        QThread::msleep(QRandomGenerator::global()->bounded(25));
        saver.kill();
        saver.waitForFinished(10000);
        QFile file(log);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // A log that is missing or cannot be read gives empty bytes, which match neither table and
        // count as damaged.
        ++outcomes[bytes == first ? 0 : bytes == second ? 1 : 2];
    }
    std::printf("%d kills in %.1f s: %d first table, %d second table, %d damaged\n", kills,
                double(timer.elapsed()) / 1000, outcomes[0], outcomes[1], outcomes[2]);
    return outcomes[2] == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0, and then no kill is made.
    const int kills = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    // The sizes share one log name, so from the second on each save replaces an existing log.
    for (const int rows : {1000, 10000, 100000, 1000000})
        time_save_and_load(folder, rows);
    return run_kills(folder, kills);
}
