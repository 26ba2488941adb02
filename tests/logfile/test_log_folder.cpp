// SPDX-License-Identifier: GPL-3.0-or-later
// The working folder's rules without a window: the copy a partly read file
// is owed, the lock on one log, and the order of Clear all's deletions.
#include "logfile/log_folder.h"
#include "refused_threads.h"
#include "tasklog/clock.h"
#include "test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray STOPPED_LINE =
    "2026-12-13|08:00:00|08:30:00|0:30:00|Größe ändern|No Image|Stopped\n";
const QDateTime NOW(QDate(2026, 12, 14), QTime(9, 15, 2));

} // namespace

// Each test runs in a fresh working folder.
class TestLogFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void partly_read_file_is_copied_before_it_is_replaced();
    void outside_change_is_copied_before_it_is_replaced_data();
    void outside_change_is_copied_before_it_is_replaced();
    void one_log_has_one_lock_data();
    void one_log_has_one_lock();
    void lock_of_killed_process_is_taken_over();
    void folder_opens_without_a_thread_of_its_own();
    void clear_deletes_the_log_first_data();
    void clear_deletes_the_log_first();

private:
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QTemporaryDir> beside;
    QString previous_folder;
};

void TestLogFolder::init() {
    folder = std::make_unique<QTemporaryDir>();
    beside = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid() && beside->isValid());
    previous_folder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
    Clock::set_source([] { return NOW; });
}

void TestLogFolder::cleanup() {
    Clock::reset_source();
    FileRemover::reset_remove();
    QDir::setCurrent(previous_folder);
    folder.reset();
    beside.reset();
}

void TestLogFolder::partly_read_file_is_copied_before_it_is_replaced() {
    const QByteArray file = "kein Eintrag\n" + STOPPED_LINE;
    write_file(u"tasks_log.tmp"_s, file);
    write_file(u"tasks_log.tmp.bak-20261214-091502"_s, "ältere Kopie");
    LogFolder log_folder;

    const LogFolder::Loaded loaded = log_folder.load();
    QCOMPARE(loaded.log.parsed.skipped_lines, 1);
    QCOMPARE(loaded.backup.error, std::nullopt);
    QCOMPARE(QFileInfo(loaded.backup.path).fileName(), u"tasks_log.tmp.bak-20261214-091502-2"_s);
    QVERIFY(!log_folder.save(STOPPED_LINE).failure);
    QVERIFY(!log_folder.save(STOPPED_LINE + STOPPED_LINE).failure);

    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), STOPPED_LINE + STOPPED_LINE);
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261214-091502"_s), "ältere Kopie"_ba);
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261214-091502-2"_s), file);
    QCOMPARE(QDir::current().entryList({u"tasks_log.tmp.bak-*"_s}).size(), 2);
}

void TestLogFolder::outside_change_is_copied_before_it_is_replaced_data() {
    QTest::addColumn<bool>("log_at_start");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("copied");
    QTest::newRow("none") << true << u"none"_s << false;
    QTest::newRow("an editor's save renamed over the log") << true << u"renamed over"_s << true;
    QTest::newRow("a line appended in place") << true << u"appended"_s << true;
    QTest::newRow("log deleted") << true << u"deleted"_s << false;
    QTest::newRow("log written where there was none") << false << u"created"_s << true;
}

// The table stays what is saved; the other version survives beside it.
void TestLogFolder::outside_change_is_copied_before_it_is_replaced() {
    QFETCH(bool, log_at_start);
    QFETCH(QString, change);
    QFETCH(bool, copied);
    if (log_at_start)
        write_file(u"tasks_log.tmp"_s, STOPPED_LINE);
    LogFolder log_folder;
    QCOMPARE(log_folder.load().log.error, std::nullopt);
    const QByteArray outside_line = "2026-12-13|09:00:00|09:30:00|0:30:00|nachgetragen|No Image|"
                                    "Stopped\n";
    if (change == u"renamed over") {
        write_file(u"tasks_log.tmp.edit"_s, STOPPED_LINE + outside_line);
        QCOMPARE(std::rename("tasks_log.tmp.edit", "tasks_log.tmp"), 0);
    } else if (change == u"appended") {
        QFile log(u"tasks_log.tmp"_s);
        QVERIFY(log.open(QIODevice::Append));
        QCOMPARE(log.write(outside_line), outside_line.size());
    } else if (change == u"deleted") {
        QVERIFY(QFile::remove(u"tasks_log.tmp"_s));
    } else if (change == u"created") {
        write_file(u"tasks_log.tmp"_s, outside_line);
    }
    const QByteArray outside_version = file_bytes(u"tasks_log.tmp"_s);

    const QByteArray table = STOPPED_LINE + STOPPED_LINE;
    const LogFolder::Saved saved = log_folder.save(table);
    QCOMPARE(saved.failure.has_value(), false);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), table);
    const QString copy = u"tasks_log.tmp.bak-20261214-091502"_s;
    QCOMPARE(saved.changed_outside_copy.has_value(), copied);
    if (copied) {
        QCOMPARE(QFileInfo(*saved.changed_outside_copy).fileName(), copy);
        QCOMPARE(file_bytes(copy), outside_version);
    }

    // What this program wrote itself is no outside change.
    QCOMPARE(log_folder.save(table + STOPPED_LINE).changed_outside_copy, std::nullopt);
    QCOMPARE(folder_entries().filter(u".bak-"_s).size(), copied ? 1 : 0);
}

void TestLogFolder::one_log_has_one_lock_data() {
    QTest::addColumn<bool>("second_through_link");
    QTest::newRow("same folder") << false;
    QTest::newRow("log reached through a link from another folder") << true;
}

void TestLogFolder::one_log_has_one_lock() {
    QFETCH(bool, second_through_link);
    write_file(u"tasks_log.tmp"_s, STOPPED_LINE);
    std::optional<LogFolder> first(std::in_place);
    QCOMPARE(first->lock(), LogFolder::LockOutcome::Locked);
    const QString first_lock = QFileInfo(first->lock_file_name()).absoluteFilePath();
    if (second_through_link) {
        QVERIFY(QDir::setCurrent(beside->path()));
        QVERIFY(QFile::link(folder->filePath(u"tasks_log.tmp"_s), u"tasks_log.tmp"_s));
    }

    std::optional<LogFolder> second(std::in_place);
    QCOMPARE(QFileInfo(second->lock_file_name()).absoluteFilePath(), first_lock);
    QCOMPARE(second->lock(), LogFolder::LockOutcome::HeldElsewhere);
    // Lock names are relative to the folder a program works in, which it
    // never leaves; the first one lets go of its lock from there.
    QVERIFY(QDir::setCurrent(folder->path()));
    first.reset();
    if (second_through_link)
        QVERIFY(QDir::setCurrent(beside->path()));
    QCOMPARE(second->lock(), LogFolder::LockOutcome::Locked);
    QCOMPARE(folder_entries(beside->path()),
             second_through_link ? QStringList{u"tasks_log.tmp"_s} : QStringList());
}

void TestLogFolder::lock_of_killed_process_is_taken_over() {
    QProcess holder;
    holder.start(QStringLiteral(LOG_FILE_HELPER), {u"hold-lock"_s, folder->path()});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    LogFolder log_folder;
    QCOMPARE(log_folder.lock(), LogFolder::LockOutcome::HeldElsewhere);

    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(QFileInfo::exists(u"tasks_log.tmp.lock"_s));
    QCOMPARE(log_folder.lock(), LogFolder::LockOutcome::Locked);
}

// Start-up opens the folder on a thread beside Qt's start; where the system
// grants none, it opens on the window's own.
void TestLogFolder::folder_opens_without_a_thread_of_its_own() {
    write_file(u"tasks_log.tmp"_s, STOPPED_LINE + STOPPED_LINE);
    // The child may no longer be root.
    QCOMPARE(::chmod(".", 0777), 0);
    enum Exit { Opened = 0, NotRefused = 1, NotReady = 2, NotLoaded = 3, Thrown = 4 };
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (!refuse_new_threads())
            ::_exit(NotRefused);
        try {
            OpenedFolder opened = open_log_folder().get();
            if (!opened.outcome.ready())
                ::_exit(NotReady);
            ::_exit(opened.first_rows.loaded.log.parsed.rows.size() == 2 ? Opened : NotLoaded);
        } catch (...) {
            ::_exit(Thrown);
        }
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), int(Opened));
}

void TestLogFolder::clear_deletes_the_log_first_data() {
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<bool>("log_deleted");
    QTest::addColumn<QStringList>("pictures_left");
    QTest::newRow("nothing broken") << QString() << true << QStringList{u"alt"_s};
    QTest::newRow("log cannot be deleted")
        << u"log"_s << false << QStringList{u"alt"_s, u"bild.png"_s, u"gesperrt.png"_s};
    QTest::newRow("one picture cannot be deleted")
        << u"picture"_s << true << QStringList{u"alt"_s, u"gesperrt.png"_s};
}

void TestLogFolder::clear_deletes_the_log_first() {
    QFETCH(QString, breakage);
    QFETCH(bool, log_deleted);
    QFETCH(QStringList, pictures_left);
    write_file(u"tasks_log.tmp"_s, STOPPED_LINE);
    LogFolder log_folder;
    QCOMPARE(log_folder.create_image_dir(), std::nullopt);
    QVERIFY(QDir().mkpath(u"task_images/alt"_s));
    write_file(u"task_images/bild.png"_s, "Bild");
    write_file(u"task_images/gesperrt.png"_s, "Bild");
    // Refused even for root, as a read-only folder or an immutable file would be.
    FileRemover::set_remove([breakage](int folder_fd, const std::filesystem::path& name) {
        if ((breakage == u"log" && name == "tasks_log.tmp") ||
            (breakage == u"picture" && name == "gesperrt.png"))
            return std::make_error_code(std::errc::operation_not_permitted);
        return ::unlinkat(folder_fd, name.c_str(), 0) == 0
                   ? std::error_code()
                   : std::error_code(errno, std::generic_category());
    });

    const LogFolder::Cleared cleared = log_folder.clear();

    QCOMPARE(cleared.log_error.has_value(), !log_deleted);
    QCOMPARE(QFileInfo::exists(u"tasks_log.tmp"_s), !log_deleted);
    QCOMPARE(QDir(u"task_images"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             pictures_left);
    QCOMPARE(cleared.pictures.failures.size(), breakage == u"picture" ? 1 : 0);
    QVERIFY(!cleared.pictures.listing_error);
}

QTEST_GUILESS_MAIN(TestLogFolder)
#include "test_log_folder.moc"
