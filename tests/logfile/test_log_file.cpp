// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults.h"
#include "in_child.h"
#include "logfile/log_file.h"
#include "logfile/standard_streams.h"
#include "refused_threads.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray OLD_LOG = "2026-12-14|09:15:02|10:02:44|0:47:42|Angebot|No Image|Stopped\n";
const QByteArray NEW_LOG = OLD_LOG + "2026-12-14|10:05:10|||Rückruf|No Image|Running\n";
const QDateTime TAKEN(QDate(2026, 12, 14), QTime(9, 30, 0));

mode_t permissions_of(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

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
    void indexed_as_read_as_if_read_first_data();
    void indexed_as_read_as_if_read_first();
    void long_log_read_without_a_second_thread();
    void newest_bytes_are_the_end_of_a_long_log_data();
    void newest_bytes_are_the_end_of_a_long_log();
    void reads_by_the_bytes_of_a_name_data();
    void reads_by_the_bytes_of_a_name();
    void backup_never_replaces_a_copy();
    void backup_of_unreadable_name_fails();
    void copies_keep_the_logs_permissions_data();
    void copies_keep_the_logs_permissions();
    void cut_short_write_names_its_reason_data();
    void cut_short_write_names_its_reason();
    void killed_copy_is_never_half_under_its_name_data();
    void killed_copy_is_never_half_under_its_name();
    void closed_standard_streams_are_opened_on_null();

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

namespace {
// Each of these fails for root too, unlike missing permissions.
enum class WriteFault { LogIsFolder, FolderRemoved, LinkLoop };
} // namespace
Q_DECLARE_METATYPE(WriteFault)

void TestLogFile::write_faults_keep_old_file_data() {
    QTest::addColumn<WriteFault>("fault");
    QTest::addColumn<Fault>("reason");
    QTest::newRow("name is a directory")
        << WriteFault::LogIsFolder << not_a_file(u"tasks_log.tmp"_s, Fault::Found::Folder);
    QTest::newRow("folder removed") << WriteFault::FolderRemoved << Fault::system(ENOENT);
    QTest::newRow("endless chain of links") << WriteFault::LinkLoop << Fault::system(ELOOP);
}

void TestLogFile::write_faults_keep_old_file() {
    QFETCH(WriteFault, fault);
    QFETCH(Fault, reason);
    const QString log = path(u"tasks_log.tmp"_s);
    if (fault == WriteFault::LogIsFolder) {
        QVERIFY(QDir(folder->path()).mkdir(u"tasks_log.tmp"_s));
        write_file(path(u"tasks_log.tmp/inside"_s), OLD_LOG);
    } else if (fault == WriteFault::FolderRemoved) {
        QVERIFY(QDir(folder->path()).removeRecursively());
    } else {
        QVERIFY(QFile::link(u"other"_s, log));
        QVERIFY(QFile::link(u"tasks_log.tmp"_s, path(u"other"_s)));
    }
    const QStringList entries_before = folder_entries(folder->path());

    QCOMPARE(write_log_file(log, NEW_LOG), reason);
    QCOMPARE(folder_entries(folder->path()), entries_before);
    if (fault == WriteFault::LogIsFolder)
        QCOMPARE(file_bytes(path(u"tasks_log.tmp/inside"_s)), OLD_LOG);
}

void TestLogFile::load_tells_what_a_save_would_lose_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<std::optional<Fault>>("error");
    QTest::addColumn<bool>("keeps_unloaded_data");
    const std::optional<Fault> none;
    QTest::newRow("all lines loaded") << NEW_LOG << 2 << none << false;
    QTest::newRow("blank lines are not data")
        << "\r\n  \n" + OLD_LOG + "\t\r" << 1 << none << false;
    QTest::newRow("skipped line") << OLD_LOG + "a|b\n" << 1 << none << true;
    QTest::newRow("invalid UTF-8") << OLD_LOG + "\xff\n" + OLD_LOG << 1
                                   << std::optional(fault_of(Fault::Kind::InvalidUtf8, 2)) << true;
}

void TestLogFile::load_tells_what_a_save_would_lose() {
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(std::optional<Fault>, error);
    QFETCH(bool, keeps_unloaded_data);
    const QString log = path(u"tasks_log.tmp"_s);
    write_file(log, file);

    const LogReading reading = read_log(log);
    QVERIFY(reading.exists);
    QCOMPARE(reading.index.rows.size(), rows);
    QCOMPARE(reading.error, error);
    QCOMPARE(reading.keeps_unloaded_data, keeps_unloaded_data);
    QCOMPARE(reading.bytes.view().toByteArray(), file);
}

void TestLogFile::indexed_as_read_as_if_read_first_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray running = "2026-12-14|10:05:10|||Rückruf|No Image|Running";
    const QByteArray stopped = OLD_LOG.chopped(1);
    // Past the size from which a log is read in two halves at once.
    const qsizetype lines = SPLIT_BYTES / stopped.size() + 1;
    const QByteArray half = (stopped + '\n').repeated(lines / 2);

    QTest::newRow("one piece") << NEW_LOG;
    // A line of 300 KiB reaches from one piece into the next.
    QTest::newRow("a line longer than a piece")
        << half.first(1 << 20) + QByteArray(300 << 10, 'x') + "|||||\n" + running.repeated(2);
    QTest::newRow("two halves, lone CRs in the second")
        << half + half + (stopped + '\r').repeated(lines / 2) + running;
    QTest::newRow("two halves, CR LF in the middle") << half + (stopped + "\r\n") + half;
    QTest::newRow("two halves, the one line feed the last byte")
        << (stopped + '\r').repeated(lines) + running + '\n';
    QTest::newRow("two halves, invalid UTF-8 in the second")
        << half + half + half.first(1000) + "\xff|||||\n" + half;
    QTest::newRow("two halves, a line across the middle")
        << half + QByteArray(10 << 20, 'y') + half;
}

// A log is indexed a piece at a time as it is read, a long one in two halves
// at once; the reading is the same as that of the bytes read first.
void TestLogFile::indexed_as_read_as_if_read_first() {
    QFETCH(QByteArray, file);
    const QString log = path(u"tasks_log.tmp"_s);
    write_file(log, file);

    // The window's reading, which stops at a line that is not UTF-8, and the
    // report's, which passes over it.
    for (const NotUtf8 not_utf8 : {NotUtf8::Stops, NotUtf8::Skipped}) {
        ReadMode mode;
        mode.not_utf8 = not_utf8;
        const LogReading indexed = read_log(log, mode);
        const LogReading read_first = read_log(PageBuffer(file), mode);
        QCOMPARE(indexed.bytes.view(), file);
        QCOMPARE(indexed.error, read_first.error);
        QCOMPARE(indexed.keeps_unloaded_data, read_first.keeps_unloaded_data);
        QCOMPARE(indexed.index.rows.size(), read_first.index.rows.size());
        QVERIFY(std::equal(indexed.index.rows.begin(), indexed.index.rows.end(),
                           read_first.index.rows.begin()));
        QCOMPARE(indexed.index.running_row, read_first.index.running_row);
        QCOMPARE(indexed.index.skipped_lines, read_first.index.skipped_lines);
        QCOMPARE(indexed.index.invalid_line, read_first.index.invalid_line);
        QCOMPARE(indexed.index.lines_not_utf8, read_first.index.lines_not_utf8);
        QCOMPARE(indexed.index.lines, read_first.index.lines);
        QCOMPARE(indexed.index.rows_fill_bytes, read_first.index.rows_fill_bytes);
    }
}

// Where the system grants no second thread, one reads both halves.
void TestLogFile::long_log_read_without_a_second_thread() {
    const QByteArray file = NEW_LOG.repeated(SPLIT_BYTES / NEW_LOG.size() + 1);
    const QString log = path(u"tasks_log.tmp"_s);
    write_file(log, file);
    // The child may no longer be root.
    QCOMPARE(::chmod(QFile::encodeName(folder->path()).constData(), 0777), 0);
    QCOMPARE(::chmod(QFile::encodeName(log).constData(), 0666), 0);
    QCOMPARE(without_threads([&] {
                 const LogReading reading = read_log(log);
                 return !reading.error && reading.bytes.view() == file &&
                        reading.index.rows.size() == file.count('\n') &&
                        reading.index.running_row == reading.index.rows.size() - 1;
             }),
             QString());
}

void TestLogFile::newest_bytes_are_the_end_of_a_long_log_data() {
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::newRow("longer than the log") << int(NEW_LOG.size() + 1) << NEW_LOG << true;
    QTest::newRow("just the log") << int(NEW_LOG.size()) << NEW_LOG << true;
    // The first line cut: from the next one on.
    QTest::newRow("one byte short")
        << int(NEW_LOG.size() - 1) << NEW_LOG.sliced(OLD_LOG.size()) << false;
    QTest::newRow("its last line")
        << int(NEW_LOG.size() - OLD_LOG.size()) << NEW_LOG.sliced(OLD_LOG.size()) << false;
    QTest::newRow("less than its last line") << 10 << QByteArray() << false;
}

void TestLogFile::newest_bytes_are_the_end_of_a_long_log() {
    QFETCH(int, wanted);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    const QString log = path(u"tasks_log.tmp"_s);
    write_file(log, NEW_LOG);

    ReadMode newest;
    newest.newest_bytes = wanted;
    // From the file and from memory alike.
    for (const LogReading& reading :
         {read_log(log, newest), read_log(PageBuffer(NEW_LOG), newest)}) {
        QCOMPARE(reading.error, std::nullopt);
        QCOMPARE(reading.bytes.view().toByteArray(), bytes);
        QCOMPARE(reading.index.rows.size(), bytes.count('\n'));
        QCOMPARE(reading.whole_log_to_come, !whole);
    }
}

void TestLogFile::reads_by_the_bytes_of_a_name_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a file") << QByteArray("latin\xe4.log") << OLD_LOG;
    QTest::newRow("a link to it") << QByteArray("verweis") << OLD_LOG;
    // What a QString would make of the first name, and another file.
    QTest::newRow("its name with U+FFFD") << QByteArray("latin\xef\xbf\xbd.log") << NEW_LOG;
}

// Qt would make U+FFFD of a byte that is not UTF-8, and so another name.
void TestLogFile::reads_by_the_bytes_of_a_name() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    const std::filesystem::path folder_path = folder->path().toStdString();
    std::ofstream(folder_path / "latin\xe4.log") << OLD_LOG.constData();
    std::ofstream(folder_path / "latin\xef\xbf\xbd.log") << NEW_LOG.constData();
    std::filesystem::create_symlink("latin\xe4.log", folder_path / "verweis");

    const LogReading reading = read_log(folder_path / name.toStdString());
    QCOMPARE(reading.error, std::nullopt);
    QCOMPARE(reading.bytes.view().toByteArray(), bytes);
    // QTemporaryDir cannot name it either.
    std::filesystem::remove(folder_path / "latin\xe4.log");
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
}

void TestLogFile::backup_of_unreadable_name_fails() {
    const QString log = path(u"tasks_log.tmp"_s);
    QVERIFY(QDir(folder->path()).mkdir(u"tasks_log.tmp"_s));

    const BackupCopy backup = keep_backup_copy(log, TAKEN);
    QVERIFY(backup.error);
    QCOMPARE(folder_entries(folder->path()), QStringList{u"tasks_log.tmp"_s});
}

void TestLogFile::copies_keep_the_logs_permissions_data() {
    QTest::addColumn<int>("permissions");
    QTest::newRow("only the owner reads") << 0600;
    QTest::newRow("the group reads") << 0640;
    QTest::newRow("everyone reads") << 0644;
}

// A backup copy or a saved log must not be readable by anyone the log was not.
void TestLogFile::copies_keep_the_logs_permissions() {
    QFETCH(int, permissions);
    const mode_t previous_mask = ::umask(022);
    const QString log = path(u"tasks_log.tmp"_s);
    write_file(log, OLD_LOG);
    QCOMPARE(::chmod(QFile::encodeName(log).constData(), mode_t(permissions)), 0);

    const BackupCopy copy = keep_backup_copy(log, TAKEN);
    const std::optional<Fault> error = write_log_file(log, NEW_LOG);
    ::umask(previous_mask);
    QCOMPARE(copy.error, std::nullopt);
    QCOMPARE(error, std::nullopt);
    QCOMPARE(int(permissions_of(copy.path)), permissions);
    QCOMPARE(int(permissions_of(log)), permissions);
}

void TestLogFile::cut_short_write_names_its_reason_data() {
    QTest::addColumn<bool>("copying");
    QTest::newRow("saving the log") << false;
    QTest::newRow("copying the log") << true;
}

// A write the file system cuts short, as on a nearly full disk, reports no
// error itself; the reason comes with the next write. A file size limit cuts
// the same way, and fails the next write with EFBIG.
void TestLogFile::cut_short_write_names_its_reason() {
    QFETCH(bool, copying);
    const QString log = path(u"tasks_log.tmp"_s);
    const QByteArray long_log = NEW_LOG.repeated(20);
    write_file(log, long_log);
    const QByteArray reason = in_child([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(NEW_LOG.size()), rlim_t(NEW_LOG.size())};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::optional<Fault> error =
            copying ? keep_backup_copy(log, TAKEN).error : write_log_file(log, long_log + OLD_LOG);
        return error ? error->detail.toUtf8() : "<none>";
    });
    QCOMPARE(QString::fromUtf8(reason), qt_error_string(EFBIG));
    QCOMPARE(file_bytes(log), long_log);
    QCOMPARE(folder_entries(folder->path()), QStringList{u"tasks_log.tmp"_s});
}

void TestLogFile::killed_copy_is_never_half_under_its_name_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("backup copy before a replace") << u"bak"_s;
    QTest::newRow("an edit kept beside the log") << u"bearbeitet"_s;
}

// A copy that a kill stops half way must not stand under a copy's name, where
// a person restoring it would take it for the whole log. The file size limit
// cuts the copy's writing at its middle and kills the process at the next
// write, as SIGXFSZ does by default.
void TestLogFile::killed_copy_is_never_half_under_its_name() {
    QFETCH(QString, kind);
    const QString log = path(u"tasks_log.tmp"_s);
    const QByteArray long_log = NEW_LOG.repeated(200);
    write_file(log, long_log);
    std::ignore = in_child([&] {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        const rlimit half{rlim_t(long_log.size() / 2), rlim_t(long_log.size() / 2)};
        ::setrlimit(RLIMIT_FSIZE, &half);
        if (kind == u"bak"_s)
            std::ignore = keep_backup_copy(log, TAKEN);
        else
            std::ignore = keep_dated_copy(log, kind, long_log, 0600, TAKEN);
        return QByteArray();
    });

    QCOMPARE(file_bytes(log), long_log);
    const QRegularExpression copy_name(u"^tasks_log\\.tmp\\.[^./-]+-\\d{8}-\\d{6}(-\\d+)?$"_s);
    for (const QString& name : folder_entries(folder->path())) {
        if (copy_name.match(name).hasMatch())
            QVERIFY2(file_bytes(path(name)) == long_log,
                     qPrintable(u"%1 holds %2 of the log's %3 bytes"_s.arg(name)
                                    .arg(file_bytes(path(name)).size())
                                    .arg(long_log.size())));
    }
}

// Started with its streams closed, a program would open the lock or the log
// as standard error and write its warnings into it.
void TestLogFile::closed_standard_streams_are_opened_on_null() {
    const QByteArray numbers = in_child([] {
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        open_missing_standard_streams();
        const int fd = ::open("/dev/null", O_RDONLY);
        const bool streams_open = ::fcntl(STDIN_FILENO, F_GETFD) != -1 &&
                                  ::fcntl(STDOUT_FILENO, F_GETFD) != -1 &&
                                  ::fcntl(STDERR_FILENO, F_GETFD) != -1;
        return QByteArray::number(streams_open) + ' ' + QByteArray::number(fd > STDERR_FILENO);
    });
    QCOMPARE(numbers, "1 1"_ba);
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "test_log_file.moc"
