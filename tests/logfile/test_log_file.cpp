// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile/log_file.h"
#include "logfile/log_messages.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QByteArray OLD_LOG = "2026-12-14|09:15:02|10:02:44|0:47:42|Angebot|No Image|Stopped\n";
const QByteArray NEW_LOG = OLD_LOG + "2026-12-14|10:05:10|||Rückruf|No Image|Running\n";
const QDateTime TAKEN(QDate(2026, 12, 14), QTime(9, 30, 0));

} // namespace

// Writing, copying and locking on a real file system, each test in a fresh folder.
class TestLogFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void write_replaces_whole_file_data();
    void write_replaces_whole_file();
    void write_follows_links_data();
    void write_follows_links();
    void write_faults_keep_old_file_data();
    void write_faults_keep_old_file();
    void load_tells_what_a_save_would_lose_data();
    void load_tells_what_a_save_would_lose();
    void scan_reads_what_load_reads_data();
    void scan_reads_what_load_reads();
    void scan_refuses_what_load_refuses();
    void backup_never_replaces_a_copy();
    void backup_of_unreadable_name_fails();
    void second_lock_is_refused();
    void lock_of_killed_process_is_taken_over();

private:
    QString path(const QString& name) const { return folder->filePath(name); }
    std::unique_ptr<QTemporaryDir> folder;
};

void TestLogFile::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestLogFile::write_replaces_whole_file_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QByteArray() << NEW_LOG;
    QTest::newRow("longer content") << OLD_LOG << NEW_LOG;
    QTest::newRow("shorter content") << NEW_LOG << OLD_LOG;
    QTest::newRow("empty table makes an empty file") << NEW_LOG << QByteArray();
}

void TestLogFile::write_replaces_whole_file() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString log = path(u"tasks_log.tmp"_s);
    if (!before.isEmpty())
        write_file(log, before);

    QCOMPARE(write_log_file(log, after), std::nullopt);
    QCOMPARE(file_bytes(log), after);
    QCOMPARE(folder_entries(folder->path()), QStringList{u"tasks_log.tmp"_s});
}

void TestLogFile::write_follows_links_data() {
    QTest::addColumn<bool>("target_exists");
    QTest::addColumn<bool>("chained");
    QTest::newRow("link to a file") << true << false;
    QTest::newRow("link to a link to a file") << true << true;
    QTest::newRow("dangling link") << false << false;
}

void TestLogFile::write_follows_links() {
    QFETCH(bool, target_exists);
    QFETCH(bool, chained);
    QVERIFY(QDir(folder->path()).mkdir(u"elsewhere"_s));
    const QString target = path(u"elsewhere/log.txt"_s);
    if (target_exists)
        write_file(target, OLD_LOG);
    const QString log = path(u"tasks_log.tmp"_s);
    const QString middle = path(u"middle"_s);
    QVERIFY(QFile::link(u"elsewhere/log.txt"_s, chained ? middle : log));
    if (chained)
        QVERIFY(QFile::link(u"middle"_s, log));

    QCOMPARE(write_log_file(log, NEW_LOG), std::nullopt);
    QVERIFY(QFileInfo(log).isSymLink());
    QCOMPARE(QFileInfo(log).symLinkTarget(), chained ? middle : target);
    QCOMPARE(file_bytes(target), NEW_LOG);
    QCOMPARE(folder_entries(path(u"elsewhere"_s)), QStringList{u"log.txt"_s});
}

void TestLogFile::write_faults_keep_old_file_data() {
    // Each of these fails for root too, unlike missing permissions.
    QTest::addColumn<QString>("fault");
    QTest::newRow("name is a directory") << u"directory"_s;
    QTest::newRow("folder removed") << u"removed"_s;
    QTest::newRow("endless chain of links") << u"loop"_s;
}

void TestLogFile::write_faults_keep_old_file() {
    QFETCH(QString, fault);
    const QString log = path(u"tasks_log.tmp"_s);
    if (fault == u"directory") {
        QVERIFY(QDir(folder->path()).mkdir(u"tasks_log.tmp"_s));
        write_file(path(u"tasks_log.tmp/inside"_s), OLD_LOG);
    } else if (fault == u"removed") {
        QVERIFY(QDir(folder->path()).removeRecursively());
    } else {
        QVERIFY(QFile::link(u"other"_s, log));
        QVERIFY(QFile::link(u"tasks_log.tmp"_s, path(u"other"_s)));
    }
    const QStringList entries_before = folder_entries(folder->path());

    const std::optional<QString> error = write_log_file(log, NEW_LOG);
    QVERIFY(error);
    QVERIFY(!error->isEmpty());
    QCOMPARE(folder_entries(folder->path()), entries_before);
    if (fault == u"directory")
        QCOMPARE(file_bytes(path(u"tasks_log.tmp/inside"_s)), OLD_LOG);
}

void TestLogFile::load_tells_what_a_save_would_lose_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("keeps_unloaded_data");
    QTest::newRow("all lines loaded") << NEW_LOG << 2 << QString() << false;
    QTest::newRow("blank lines are not data")
        << "\r\n  \n" + OLD_LOG + "\t\r" << 1 << QString() << false;
    QTest::newRow("skipped line") << OLD_LOG + "a|b\n" << 1 << QString() << true;
    QTest::newRow("invalid UTF-8")
        << OLD_LOG + "\xff\n" + OLD_LOG << 1
        << u"Zeile 2 ist kein gültiges UTF-8; sie und alle folgenden Zeilen wurden nicht gelesen."_s
        << true;
}

void TestLogFile::load_tells_what_a_save_would_lose() {
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(QString, error);
    QFETCH(bool, keeps_unloaded_data);
    const QString log = path(u"tasks_log.tmp"_s);
    write_file(log, file);

    const LoadedLog loaded = load_log_file(log);
    QVERIFY(loaded.exists);
    QCOMPARE(loaded.parsed.rows.size(), rows);
    QCOMPARE(loaded.error.value_or(QString()), error);
    QCOMPARE(loaded.keeps_unloaded_data, keeps_unloaded_data);
    QCOMPARE(loaded.bytes, file);
}

void TestLogFile::scan_reads_what_load_reads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qsizetype>("block");
    const QByteArray running = "2026-12-14|10:05:10|||Rückruf|No Image|Running";
    const QByteArray stopped = OLD_LOG.chopped(1);
    const QList<std::pair<const char*, QByteArray>> files{
        {"empty", QByteArray()},
        {"two rows", NEW_LOG},
        {"CR LF, lone CR, blank and skipped lines, no break at the end",
         stopped + "\r\n" + running + "\r" + stopped + "\r\n\r\n  \na|b\n" + running + "\n" +
             stopped},
        {"running rows early and late", running + "\n" + stopped + "\n" + running + "\n" + stopped},
        {"invalid UTF-8 after many lines",
         NEW_LOG.repeated(5) + "\n\r\n" + stopped + "\xff\n" + NEW_LOG},
        {"a line much longer than a block", stopped + QByteArray(3000, 'x') + "\n" + NEW_LOG},
    };
    for (const auto& [name, file] : files)
        for (const qsizetype block : {qsizetype(1), qsizetype(5), qsizetype(64), SCAN_BLOCK_BYTES})
            QTest::addRow("%s, blocks of %lld", name, qlonglong(block)) << file << block;
}

// The report reads with scan_log_file, the window with load_log_file: the
// same rows, running row, skipped lines and errors, wherever a block ends.
void TestLogFile::scan_reads_what_load_reads() {
    QFETCH(QByteArray, file);
    QFETCH(qsizetype, block);
    const QString log = path(u"tasks_log.tmp"_s);
    write_file(log, file);

    const LoadedLog loaded = load_log_file(log);
    QList<QByteArray> loaded_rows;
    for (const LineSpan& span : loaded.parsed.rows)
        loaded_rows << loaded.bytes.sliced(span.offset, span.length);

    QList<QByteArray> scanned_rows;
    const ScannedLog scanned = scan_log_file(
        log,
        [&](const LogBlock& part) {
            QCOMPARE(part.first_row, scanned_rows.size());
            for (const LineSpan& span : part.parsed.rows)
                scanned_rows << part.bytes.sliced(span.offset, span.length).toByteArray();
        },
        block);
    QVERIFY(scanned.exists);
    QCOMPARE(scanned_rows, loaded_rows);
    QCOMPARE(scanned.rows, loaded_rows.size());
    QCOMPARE(scanned.running_row, loaded.parsed.running_row);
    QCOMPARE(scanned.skipped_lines, loaded.parsed.skipped_lines);
    QCOMPARE(scanned.invalid_line, loaded.parsed.invalid_line);
    QCOMPARE(scanned.error, loaded.error);
}

void TestLogFile::scan_refuses_what_load_refuses() {
    QVERIFY(QDir(folder->path()).mkdir(u"folder"_s));
    QVERIFY(QFile::link(path(u"nowhere"_s), path(u"dangling"_s)));
    for (const QString& name : {u"missing"_s, u"folder"_s, u"dangling"_s}) {
        const LoadedLog loaded = load_log_file(path(name));
        int blocks = 0;
        const ScannedLog scanned = scan_log_file(path(name), [&](const LogBlock&) { ++blocks; });
        QCOMPARE(scanned.exists, loaded.exists);
        QCOMPARE(scanned.error, loaded.error);
        QCOMPARE(blocks, 0);
    }
}

void TestLogFile::backup_never_replaces_a_copy() {
    const QString log = path(u"tasks_log.tmp"_s);
    write_file(log, OLD_LOG);
    write_file(path(u"tasks_log.tmp.bak-20261214-093000"_s), "earlier copy");

    const BackupCopy second = keep_backup_copy(log, TAKEN);
    write_file(log, NEW_LOG);
    const BackupCopy third = keep_backup_copy(log, TAKEN);

    QCOMPARE(second.error, std::nullopt);
    QCOMPARE(third.error, std::nullopt);
    QCOMPARE(second.path, path(u"tasks_log.tmp.bak-20261214-093000-2"_s));
    QCOMPARE(third.path, path(u"tasks_log.tmp.bak-20261214-093000-3"_s));
    QCOMPARE(file_bytes(path(u"tasks_log.tmp.bak-20261214-093000"_s)), QByteArray("earlier copy"));
    QCOMPARE(file_bytes(second.path), OLD_LOG);
    QCOMPARE(file_bytes(third.path), NEW_LOG);
    QCOMPARE(folder_entries(folder->path()).size(), 4);
    QCOMPARE(backup_note(third),
             u"Die Datei ist unverändert gesichert als „tasks_log.tmp.bak-20261214-093000-3“."_s);
}

void TestLogFile::backup_of_unreadable_name_fails() {
    const QString log = path(u"tasks_log.tmp"_s);
    QVERIFY(QDir(folder->path()).mkdir(u"tasks_log.tmp"_s));

    const BackupCopy backup = keep_backup_copy(log, TAKEN);
    QVERIFY(backup.error);
    QCOMPARE(folder_entries(folder->path()), QStringList{u"tasks_log.tmp"_s});
    QVERIFY(backup_note(backup).startsWith(
        u"Die Sicherungskopie der Datei ließ sich nicht anlegen: "_s));
}

void TestLogFile::second_lock_is_refused() {
    QLockFile first(path(u"tasks_log.tmp.lock"_s));
    QLockFile second(path(u"tasks_log.tmp.lock"_s));
    QCOMPARE(lock_log_folder(first), std::nullopt);
    QCOMPARE(lock_log_folder(second),
             u"Pensumo ist in diesem Ordner bereits geöffnet. Bitte das offene Fenster "
             u"verwenden."_s);
    first.unlock();
    QCOMPARE(lock_log_folder(second), std::nullopt);
}

void TestLogFile::lock_of_killed_process_is_taken_over() {
    const QString lock_path = path(u"tasks_log.tmp.lock"_s);
    QProcess holder;
    holder.start(QStringLiteral(LOG_FILE_HELPER), {u"hold-lock"_s, lock_path});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    QLockFile lock(lock_path);
    QVERIFY(lock_log_folder(lock));

    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(QFileInfo::exists(lock_path));
    QCOMPARE(lock_log_folder(lock), std::nullopt);
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "test_log_file.moc"
