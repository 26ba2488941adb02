// SPDX-License-Identifier: GPL-3.0-or-later
// Failing system calls on the log folder, without a window.
#include "fault_injection.h"
#include "faults.h"
#include "logfile/log_folder.h"
#include "tasklog/clock.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Makes chosen system calls fail under the log functions and LogFolder, and checks that the bytes
// on disk survive. An InjectedFault stands in its own braces, so it is gone before the results are
// checked or a save is tried again. Each test works inside a fresh folder with the clock fixed, so
// the log has a plain relative name and a backup's name is known. The LogFolder tests follow the
// failure with a save that succeeds, to show that the copy still owed is made before the log is
// replaced.
const QByteArray OLD_LOG = "2026-12-13|08:00:00|08:30:00|0:30:00|Größe ändern|No Image|Stopped\n";
const QByteArray NEW_LOG = OLD_LOG + "2026-12-14|09:15:02|||Angebot|No Image|Running\n";

} // namespace

// Each test runs in a fresh working folder.
class TestLogFileFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failed_save_keeps_old_file_data();
    void failed_save_keeps_old_file();
    void read_error_keeps_file_for_a_copy_data();
    void read_error_keeps_file_for_a_copy();
    void log_cut_short_while_read_is_read_as_it_is_now();
    void refused_memory_keeps_file_for_a_copy_data();
    void refused_memory_keeps_file_for_a_copy();
    void failed_backup_leaves_no_partial_copy();
    void missing_backup_blocks_the_save();
    void outside_change_without_its_copy_is_not_replaced();

private:
    std::unique_ptr<QTemporaryDir> folder;
    // The directory to go back to before the temporary one is deleted.
    QString previous_folder;
};

// Qt Test calls this once, before the first init(), so injection is ready before any InjectedFault
// is made.
void TestLogFileFaults::initTestCase() {
    start_fault_injection();
}

void TestLogFileFaults::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    previous_folder = QDir::currentPath();
    // From here on "tasks_log.tmp" means the file in the fresh folder, for the tests and for
    // LogFolder alike.
    QVERIFY(QDir::setCurrent(folder->path()));
    // Backups are named by this clock: 09:15:02 on this day gives the ending .bak-20261214-091502.
    Clock::set_source([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 15, 2)); });
}

// Qt Test calls this after a failed test as well, so neither the fixed clock nor the changed
// directory reaches the next one. The process leaves the folder before the folder is deleted.
void TestLogFileFaults::cleanup() {
    Clock::reset_source();
    QDir::setCurrent(previous_folder);
    folder.reset();
}

// The rows come from save_faults(). Besides the call and its error number, a row says whether the
// new file is already in place when the call fails.
void TestLogFileFaults::failed_save_keeps_old_file_data() {
    QTest::addColumn<QByteArray>("fail_point");
    QTest::addColumn<int>("error_number");
    QTest::addColumn<bool>("replaced");
    for (const SaveFault& fault : save_faults())
        QTest::newRow(fault.row) << fault.fail_point << fault.error_number << fault.replaced;
}

void TestLogFileFaults::failed_save_keeps_old_file() {
    QFETCH(QByteArray, fail_point);
    QFETCH(int, error_number);
    QFETCH(bool, replaced);
    write_file(u"tasks_log.tmp"_s, OLD_LOG);

    std::optional<Fault> error;
    {
        // Limited to the write, so that reading the file and listing the folder below are not made
        // to fail as well.
        InjectedFault fault(fail_point, error_number);
        error = write_log_file(u"tasks_log.tmp"_s, NEW_LOG);
    }
    // Replaced, the file is only at risk from a power cut.
    Fault expected = Fault::system(error_number);
    // Once the new file has its name, the expected fault keeps the system's reason but gets
    // another kind, so a caller can tell it from a save that changed nothing.
    if (replaced)
        expected.kind = Fault::Kind::FolderNotDurable;
    QCOMPARE(error, expected);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), replaced ? NEW_LOG : OLD_LOG);
    // Whichever step fails, the save's temporary file must be gone again.
    QCOMPARE(folder_entries(), QStringList{u"tasks_log.tmp"_s});
}

namespace {
// Read in two halves at once, each a piece at a time.
QByteArray long_log() {
    return NEW_LOG.repeated(SPLIT_BYTES / NEW_LOG.size() + 1);
}
} // namespace

void TestLogFileFaults::read_error_keeps_file_for_a_copy_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("reads_before");
    QTest::newRow("first read") << NEW_LOG << 0;
    QTest::newRow("read well into a long log") << long_log() << 100;
}

void TestLogFileFaults::read_error_keeps_file_for_a_copy() {
    QFETCH(QByteArray, file);
    QFETCH(int, reads_before);
    write_file(u"tasks_log.tmp"_s, file);
    LogReading reading;
    {
        InjectedFault fault("posix/io/rw/pread", EIO, reads_before);
        reading = read_log(u"tasks_log.tmp"_s);
    }
    QVERIFY(reading.exists);
    QCOMPARE(reading.error, Fault::system(EIO));
    QVERIFY(reading.index.rows.isEmpty());
    QVERIFY(reading.keeps_unloaded_data);
}

namespace {
// Another program cuts the log to a third at the reader's tenth read.
std::atomic<int> reads_until_cut = 0;
int cut_log_to_a_third(const char*, int*, void**, unsigned int*) {
    if (reads_until_cut-- == 0)
        ::syscall(SYS_truncate, "tasks_log.tmp", long_log().size() / 3);
    return 0;
}
} // namespace

// The reader finds the end of the file before the size it had: it reads the
// log again as it is now, as a reading that starts after the cut would.
void TestLogFileFaults::log_cut_short_while_read_is_read_as_it_is_now() {
    const QByteArray log = long_log();
    write_file(u"tasks_log.tmp"_s, log);
    reads_until_cut = 10;
    QCOMPARE(fiu_enable_external("posix/io/rw/pread", 1, nullptr, 0, cut_log_to_a_third), 0);
    const LogReading reading = read_log(u"tasks_log.tmp"_s);
    fiu_disable("posix/io/rw/pread");

    const QByteArray left = log.first(log.size() / 3);
    QCOMPARE(reading.error, std::nullopt);
    QCOMPARE(reading.bytes.view(), left);
    const ParsedLog as_it_is_now = parse_log(left);
    QCOMPARE(reading.index.rows.size(), as_it_is_now.rows.size());
    QCOMPARE(reading.index.skipped_lines, as_it_is_now.skipped_lines);
}

void TestLogFileFaults::refused_memory_keeps_file_for_a_copy_data() {
    // The bytes take the first mapping, their index the second.
    QTest::addColumn<int>("mappings_before");
    QTest::newRow("reading the bytes") << 0;
    QTest::newRow("indexing the lines") << 1;
}

// The window may show the newest lines before the whole log is read; if
// reading or indexing fails, no save may put those few lines in place of the
// file. The failure is named as what it is, not as a file too large.
void TestLogFileFaults::refused_memory_keeps_file_for_a_copy() {
    QFETCH(int, mappings_before);
    write_file(u"tasks_log.tmp"_s, NEW_LOG);
    LogFolder log_folder;
    LogReading reading;
    {
        InjectedFault fault("posix/mm/mmap", ENOMEM, mappings_before);
        reading = log_folder.load();
    }
    QCOMPARE(reading.error, Fault::of(Fault::Kind::OutOfMemory));
    QVERIFY(reading.index.rows.isEmpty());
    QVERIFY(reading.bytes.isEmpty());

    QCOMPARE(log_folder.save(OLD_LOG).failure.has_value(), false);
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261214-091502"_s), NEW_LOG);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), OLD_LOG);
}

void TestLogFileFaults::failed_backup_leaves_no_partial_copy() {
    write_file(u"tasks_log.tmp"_s, NEW_LOG);
    BackupCopy backup;
    {
        // The copy's file can be created, but writing into it fails as on a full disk, which is
        // how a partial copy would come about.
        InjectedFault fault("posix/io/rw/write", ENOSPC);
        backup = keep_backup_copy(u"tasks_log.tmp"_s, Clock::now());
    }
    QCOMPARE(backup.error, Fault::system(ENOSPC));
    QCOMPARE(folder_entries(), QStringList{u"tasks_log.tmp"_s});
}

void TestLogFileFaults::missing_backup_blocks_the_save() {
    // The added line has no separators and is skipped on loading, so the file holds something a
    // save would lose and a copy is owed.
    const QByteArray partly_readable = OLD_LOG + "ohne Felder\n";
    write_file(u"tasks_log.tmp"_s, partly_readable);
    LogFolder log_folder;
    {
        // The copy's bytes are written but cannot be flushed to the disk. Such a copy does not
        // count as made.
        InjectedFault fault("posix/io/sync/fdatasync", EIO);
        const LogReading reading = log_folder.load();
        QCOMPARE(reading.backup.error, Fault::system(EIO));
        // The failed copy does not stop the loading; the lines are still indexed and the skipped
        // one counted.
        QCOMPARE(reading.index.skipped_lines, 1);
    }

    // While the copy is missing, the file is not replaced; once it can be
    // made, the save goes through.
    std::optional<LogFolder::SaveFailure> failure;
    {
        // The save tries again to make the copy that load() could not, and fails at the same step.
        InjectedFault fault("posix/io/sync/fdatasync", EIO);
        failure = log_folder.save(OLD_LOG).failure;
    }
    QVERIFY(failure);
    QVERIFY(failure->backup_missing);
    QCOMPARE(failure->reason, Fault::system(EIO));
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), partly_readable);
    QCOMPARE(log_folder.save(OLD_LOG).failure.has_value(), false);
    // The name has no -2 at its end, so the failed attempts left no file behind under the first
    // name.
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261214-091502"_s), partly_readable);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), OLD_LOG);
}

void TestLogFileFaults::outside_change_without_its_copy_is_not_replaced() {
    write_file(u"tasks_log.tmp"_s, OLD_LOG);
    LogFolder log_folder;
    QCOMPARE(log_folder.load().error, std::nullopt);
    // Written behind the back of log_folder, which knows the file as it was at load(). The longer
    // NEW_LOG is what must not get lost.
    write_file(u"tasks_log.tmp"_s, NEW_LOG);

    LogFolder::Saved saved;
    {
        InjectedFault fault("posix/io/sync/fdatasync", EIO);
        saved = log_folder.save(OLD_LOG);
    }
    QVERIFY(saved.failure);
    // The two flags say different things: no copy could be made, and it was owed because another
    // program changed the log.
    QVERIFY(saved.failure->backup_missing && saved.failure->changed_outside);
    QCOMPARE(saved.changed_outside_copy, std::nullopt);
    QCOMPARE(folder_entries(), QStringList{u"tasks_log.tmp"_s});
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), NEW_LOG);

    // The next save still owes the copy, and still says why.
    saved = log_folder.save(OLD_LOG);
    // The first save failed without forgetting the change, so this one copies NEW_LOG before
    // putting OLD_LOG in its place.
    QCOMPARE(saved.failure.has_value(), false);
    QCOMPARE(saved.changed_outside_copy, u"tasks_log.tmp.bak-20261214-091502"_s);
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261214-091502"_s), NEW_LOG);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), OLD_LOG);
}

// Runs the tests with an application object that needs no display.
QTEST_GUILESS_MAIN(TestLogFileFaults)
#include "test_log_file_faults.moc"
