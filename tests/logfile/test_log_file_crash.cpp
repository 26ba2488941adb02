// SPDX-License-Identifier: GPL-3.0-or-later
#include "tasklog/line_format.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

constexpr int KILLS = 200;
// Large enough that one save takes a few milliseconds, so kills land inside it.
constexpr int TABLE_ROWS = 20000;
// Each kill between creating a save's new file and renaming it leaves that
// file behind. Far more land there; fewer would mean the kills miss the saves
// and prove nothing.
constexpr int MIN_INTERRUPTED_SAVES = KILLS / 4;

QByteArray sample_table(int rows, const QString& text) {
    QByteArray bytes;
    for (int row = 0; row < rows; ++row)
        bytes +=
            (u"2026-12-14|09:15:02|10:02:44|0:47:42|%1 %2|No Image|Stopped"_s.arg(text).arg(row) +
             u"\n"_s)
                .toUtf8();
    return bytes;
}

} // namespace

// A save killed at any moment leaves the old table or the new one, never less.
class TestLogFileCrash : public QObject {
    Q_OBJECT

private slots:
    void killed_saves_leave_a_whole_table();
};

void TestLogFileCrash::killed_saves_leave_a_whole_table() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString log = folder.filePath(u"tasks_log.tmp"_s);
    const QString first_source = folder.filePath(u"first"_s);
    const QString second_source = folder.filePath(u"second"_s);
    const QByteArray first = sample_table(TABLE_ROWS, u"Angebot für Müller"_s);
    const QByteArray second = sample_table(TABLE_ROWS + 1, u"Rückruf Lieferant"_s);
    write_file(first_source, first);
    write_file(second_source, second);
    write_file(log, first);

    const quint32 seed = QRandomGenerator::system()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);
    int found_first = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        QProcess saver;
        saver.start(QStringLiteral(LOG_FILE_HELPER),
                    {u"save-loop"_s, log, first_source, second_source});
        QVERIFY(saver.waitForReadyRead(10000));
        QTest::qSleep(int(random.bounded(25)));
        saver.kill();
        QVERIFY(saver.waitForFinished(10000));
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const ParsedLog parsed = parse_log(bytes);
        QVERIFY2(bytes == first || bytes == second,
                 qPrintable(u"kill %1: %2 bytes, %3 rows"_s.arg(kill)
                                .arg(bytes.size())
                                .arg(parsed.rows.size())));
        QCOMPARE(parsed.skipped_lines, 0);
        found_first += bytes == first;
    }
    // Leftovers of a kill between naming the new file and renaming it.
    const QStringList strays =
        QDir(folder.path()).entryList({u"tasks_log.tmp.*"_s}, QDir::Files | QDir::Hidden);
    qInfo("%d kills: %d left the first table, %d the second, %lld stray temporary files", KILLS,
          found_first, KILLS - found_first, qsizetype(strays.size()));
    QVERIFY(strays.size() >= MIN_INTERRUPTED_SAVES);
}

QTEST_GUILESS_MAIN(TestLogFileCrash)
#include "test_log_file_crash.moc"
