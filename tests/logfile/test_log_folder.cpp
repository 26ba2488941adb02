// SPDX-License-Identifier: GPL-3.0-or-later
// The working folder's rules without a window: the copy a partly read file
// is owed, the lock on one log, and the order of Clear all's deletions.
#include "in_child.h"
#include "logfile/log_folder.h"
#include "refused_threads.h"
#include "tasklog/clock.h"
#include "test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Tests LogFolder through its public calls in a real directory: the copies it makes before
// replacing a log, the lock file beside the log, and clearing. init() enters a fresh folder and
// fixes the clock, and cleanup() undoes that together with the hooks a test may have set. The
// second party a lock needs is another LogFolder, the helper program, a child with another user id
// or a hand-written lock file. Tests or rows that need root skip themselves without it.
const QByteArray STOPPED_LINE =
    "2026-12-13|08:00:00|08:30:00|0:30:00|Größe ändern|No Image|Stopped\n";
// The clock stands still at this time, so copies made within one test compete for the same name,
// tasks_log.tmp.bak-20261214-091502.
const QDateTime NOW(QDate(2026, 12, 14), QTime(9, 15, 2));

} // namespace

// Each test runs in a fresh working folder.
class TestLogFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void partly_read_file_is_copied_before_it_is_replaced_data();
    void partly_read_file_is_copied_before_it_is_replaced();
    void outside_change_is_copied_before_it_is_replaced_data();
    void outside_change_is_copied_before_it_is_replaced();
    void change_after_the_reading_began_is_copied();
    void one_log_has_one_lock_data();
    void one_log_has_one_lock();
    void lock_left_by_another_user_data();
    void lock_left_by_another_user();
    void lock_whose_holder_is_not_seen_here_data();
    void lock_whose_holder_is_not_seen_here();
    void root_leaves_a_persons_folder_theirs();
    void folder_opens_without_a_thread_of_its_own();
    void clear_deletes_the_log_first_data();
    void clear_deletes_the_log_first();

private:
    std::unique_ptr<QTemporaryDir> folder;
    // A second directory, from which a test reaches the log in the first one through a link.
    std::unique_ptr<QTemporaryDir> beside;
    QString previous_folder;
};

// Both folders are made before the process moves, and the old directory is remembered so that
// cleanup() can return to it.
void TestLogFolder::init() {
    folder = std::make_unique<QTemporaryDir>();
    beside = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid() && beside->isValid());
    previous_folder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
    Clock::set_source([] { return NOW; });
}

// Also runs after a failed test, which may have returned before undoing its own hook. The hooks
// and the clock are shared by the whole process, so one left set would act in the next test. The
// directory is left before it is deleted.
void TestLogFolder::cleanup() {
    Clock::reset_source();
    BeforeRename::reset();
    FileRemover::reset_remove();
    QDir::setCurrent(previous_folder);
    folder.reset();
    beside.reset();
}

void TestLogFolder::partly_read_file_is_copied_before_it_is_replaced_data() {
    QTest::addColumn<QStringList>("earlier_copies");
    QTest::addColumn<QString>("copy");
    const QString base = u"tasks_log.tmp.bak-20261214-091502"_s;
    QTest::newRow("first copy") << QStringList() << base;
    // A name that is taken gets a number, starting at -2; with -2 taken as well, the next row
    // expects -3.
    QTest::newRow("a copy from the same second") << QStringList{base} << base + u"-2"_s;
    QTest::newRow("two copies from the same second")
        << QStringList{base, base + u"-2"_s} << base + u"-3"_s;
}

// One copy, under a name no earlier copy has, and only before the first save.
void TestLogFolder::partly_read_file_is_copied_before_it_is_replaced() {
    QFETCH(QStringList, earlier_copies);
    QFETCH(QString, copy);
    // "kein Eintrag" has no fields, so it is skipped and a save of the table would lose it.
    const QByteArray file = "kein Eintrag\n" + STOPPED_LINE;
    write_file(u"tasks_log.tmp"_s, file);
    for (const QString& earlier : earlier_copies)
        write_file(earlier, "ältere Kopie");
    LogFolder log_folder;

    // The copy is made here, on loading, and not by the first save: its path is already part of
    // the reading.
    const LogReading reading = log_folder.load();
    QCOMPARE(reading.index.skipped_lines, 1);
    QCOMPARE(reading.backup.error, std::nullopt);
    QCOMPARE(QFileInfo(reading.backup.path).fileName(), copy);
    QVERIFY(!log_folder.save(STOPPED_LINE).failure);
    // The second save writes other content than the first, so it really replaces the log, and
    // still must not add a copy.
    QVERIFY(!log_folder.save(STOPPED_LINE + STOPPED_LINE).failure);

    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), STOPPED_LINE + STOPPED_LINE);
    for (const QString& earlier : earlier_copies)
        QCOMPARE(file_bytes(earlier), "ältere Kopie"_ba);
    // The copy has the file's own bytes with the skipped line, not a rewritten table.
    QCOMPARE(file_bytes(copy), file);
    // One more than before: the copy from load(), and none from either save.
    QCOMPARE(QDir::current().entryList({u"tasks_log.tmp.bak-*"_s}).size(),
             earlier_copies.size() + 1);
}

namespace {
// The values differ in what they leave to notice: another file under the name, another size, just
// other bytes, no file, or a file where none was. AppendedDuringSave does nothing at once and acts
// inside the next save.
enum class OutsideChange {
    None,
    RenamedOver,
    Appended,
    SameSizeOldTime,
    Deleted,
    Created,
    AppendedDuringSave,
};

// Changes the log as another program would.
void change_outside(OutsideChange change, const QByteArray& outside_line) {
    // A check that fails in here leaves this function but not the calling test, which runs on with
    // the failure recorded.
    switch (change) {
    case OutsideChange::None:
        break;
    case OutsideChange::RenamedOver:
        write_file(u"tasks_log.tmp.edit"_s, STOPPED_LINE + outside_line);
        // The name now leads to a different file, as after an editor that writes a new file and
        // renames it.
        QCOMPARE(std::rename("tasks_log.tmp.edit", "tasks_log.tmp"), 0);
        break;
    case OutsideChange::Appended: {
        QFile log(u"tasks_log.tmp"_s);
        // Here the file stays the same one and just grows. It is closed at the end of the block,
        // before the save looks at it.
        QVERIFY(log.open(QIODevice::Append));
        QCOMPARE(log.write(outside_line), outside_line.size());
        break;
    }
    case OutsideChange::SameSizeOldTime: {
        // The times are taken before the edit, so that they can be put back afterwards.
        struct stat before {};
        QCOMPARE(::stat("tasks_log.tmp", &before), 0);
        QFile log(u"tasks_log.tmp"_s);
        QVERIFY(log.open(QIODevice::ReadWrite));
        // Turns the leading "2026" into "2027" in place, so the size stays as it was.
        QVERIFY(log.write("2027") == 4);
        // QFile buffers its writes. Closing first puts the bytes in the file; done later, the
        // write would set a new modification time over the restored one.
        log.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        // File, size and modification time now match the earlier state. The system's own change
        // time still moves, as no call can set it back.
        QCOMPARE(::utimensat(AT_FDCWD, "tasks_log.tmp", times, 0), 0);
        break;
    }
    case OutsideChange::Deleted:
        QVERIFY(QFile::remove(u"tasks_log.tmp"_s));
        break;
    case OutsideChange::Created:
        write_file(u"tasks_log.tmp"_s, outside_line);
        break;
    // The hook calls this function again with Appended while save() is running. It keeps its own
    // copy of the line, so it does not depend on the caller's variable.
    case OutsideChange::AppendedDuringSave:
        // Into the version the save is about to replace.
        BeforeRename::set([outside_line] { change_outside(OutsideChange::Appended, outside_line); });
        break;
    }
}
} // namespace
Q_DECLARE_METATYPE(OutsideChange)

void TestLogFolder::outside_change_is_copied_before_it_is_replaced_data() {
    QTest::addColumn<bool>("log_at_start");
    QTest::addColumn<OutsideChange>("change");
    QTest::addColumn<bool>("copied");
    QTest::newRow("none") << true << OutsideChange::None << false;
    QTest::newRow("an editor's save renamed over the log")
        << true << OutsideChange::RenamedOver << true;
    QTest::newRow("a line appended in place") << true << OutsideChange::Appended << true;
    QTest::newRow("an edit of the same size with its modification time put back")
        << true << OutsideChange::SameSizeOldTime << true;
    QTest::newRow("a line appended while the save replaces the log")
        << true << OutsideChange::AppendedDuringSave << true;
    // A deleted log leaves nothing to copy, so the save just writes a new one.
    QTest::newRow("log deleted") << true << OutsideChange::Deleted << false;
    // load() found no file here and reports no error. The one that appears later was never read,
    // so it is copied whole before being replaced.
    QTest::newRow("log written where there was none") << false << OutsideChange::Created << true;
}

// The table stays what is saved; the other version survives beside it.
void TestLogFolder::outside_change_is_copied_before_it_is_replaced() {
    QFETCH(bool, log_at_start);
    QFETCH(OutsideChange, change);
    QFETCH(bool, copied);
    if (log_at_start)
        write_file(u"tasks_log.tmp"_s, STOPPED_LINE);
    LogFolder log_folder;
    // From here log_folder knows the state of the log; the change made below is measured against
    // it.
    QCOMPARE(log_folder.load().error, std::nullopt);
    const QByteArray outside_line = "2026-12-13|09:00:00|09:30:00|0:30:00|nachgetragen|No Image|"
                                    "Stopped\n";
    change_outside(change, outside_line);
    // Read from disk after the change. When the append comes during the save it has not happened
    // yet, so the expected text is put together by hand.
    const QByteArray outside_version = change == OutsideChange::AppendedDuringSave
                                           ? STOPPED_LINE + outside_line
                                           : file_bytes(u"tasks_log.tmp"_s);

    const QByteArray table = STOPPED_LINE + STOPPED_LINE;
    const LogFolder::Saved saved = log_folder.save(table);
    // Otherwise the second save below would meet another appended line and rightly make another
    // copy.
    BeforeRename::reset();
    QCOMPARE(saved.failure.has_value(), false);
    // Holds in every row: an outside change delays the table by a copy but never keeps it from
    // being saved.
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

// The whole log is read on a thread of its own while a window paints; what
// another program writes after that reading is kept before a save replaces
// it.
void TestLogFolder::change_after_the_reading_began_is_copied() {
    const qsizetype lines = 2000;
    const QByteArray log = STOPPED_LINE.repeated(lines);
    write_file(u"tasks_log.tmp"_s, log);
    LogFolder log_folder;
    QVERIFY(log_folder.open().ready());
    QVERIFY(log_folder.read_first_rows().whole_log_to_come);
    log_folder.start_loading();
    QTRY_VERIFY(log_folder.whole_log_read());
    const QByteArray outside_line = "2026-12-13|09:00:00|09:30:00|0:30:00|nachgetragen|No Image|"
                                    "Stopped\n";
    change_outside(OutsideChange::Appended, outside_line);

    LogReading whole = log_folder.load();
    QCOMPARE(whole.index.rows.size(), lines);
    const LogFolder::Saved saved = log_folder.save(whole.bytes.view());
    QVERIFY(saved.changed_outside_copy.has_value());
    QCOMPARE(file_bytes(*saved.changed_outside_copy), log + outside_line);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), log);
}

namespace {
// Who holds the log's lock first.
enum class Holder { FolderHere, FolderThroughLink, KilledProcess };
} // namespace
Q_DECLARE_METATYPE(Holder)

void TestLogFolder::one_log_has_one_lock_data() {
    // In the first two rows the holder is a LogFolder in this same process, and in the last a
    // process that ends without letting go.
    QTest::addColumn<Holder>("holder");
    QTest::newRow("same folder") << Holder::FolderHere;
    QTest::newRow("log reached through a link from another folder") << Holder::FolderThroughLink;
    QTest::newRow("killed process") << Holder::KilledProcess;
}

void TestLogFolder::one_log_has_one_lock() {
    QFETCH(Holder, holder);
    write_file(u"tasks_log.tmp"_s, STOPPED_LINE);
    // Made absolute while the process is still in the log's folder; the same relative name would
    // mean another file after the move to "beside".
    const QString lock = QFileInfo(u"tasks_log.tmp.lock"_s).absoluteFilePath();
    // Optional so that the holder can be destroyed in the middle of the test, which is what
    // releases its lock.
    std::optional<LogFolder> first;
    QProcess process;
    if (holder == Holder::KilledProcess) {
        process.start(QStringLiteral(LOG_FILE_HELPER), {u"hold-lock"_s, folder->path()});
        QVERIFY(process.waitForReadyRead(10000));
        // The helper prints this line once it has the lock. Waiting for it keeps the second holder
        // from being first by chance.
        QCOMPARE(process.readLine().trimmed(), QByteArray("locked"));
    } else {
        first.emplace();
        QCOMPARE(first->lock(), LogFolder::LockOutcome::Locked);
        QCOMPARE(QFileInfo(first->lock_file_name()).absoluteFilePath(), lock);
    }
    if (holder == Holder::FolderThroughLink) {
        // The second LogFolder will work here, where tasks_log.tmp is just a link to the real log.
        QVERIFY(QDir::setCurrent(beside->path()));
        QVERIFY(QFile::link(folder->filePath(u"tasks_log.tmp"_s), u"tasks_log.tmp"_s));
    }

    LogFolder second;
    // The lock's name follows the link to the log's own folder. A lock beside the link would be
    // another file, and both holders could write the same log.
    QCOMPARE(QFileInfo(second.lock_file_name()).absoluteFilePath(), lock);
    QCOMPARE(second.lock(), LogFolder::LockOutcome::HeldElsewhere);
    if (holder == Holder::KilledProcess) {
        process.kill();
        QVERIFY(process.waitForFinished(10000));
        // The killed process had no chance to remove its lock file. The second holder must still
        // get the lock below, as the process named in it is gone.
        QVERIFY(QFileInfo::exists(lock));
    } else {
        // Lock names are relative to the folder a program works in, which it
        // never leaves; the first one lets go of its lock from there.
        QVERIFY(QDir::setCurrent(folder->path()));
        // Destroying the first LogFolder releases its lock. The process then goes back to
        // "beside", so that the second one again works where it was made.
        first.reset();
        if (holder == Holder::FolderThroughLink)
            QVERIFY(QDir::setCurrent(beside->path()));
    }
    QCOMPARE(second.lock(), LogFolder::LockOutcome::Locked);
    // Nothing but the link is in the second folder, so no lock file was made beside it.
    QCOMPARE(folder_entries(beside->path()),
             holder == Holder::FolderThroughLink ? QStringList{u"tasks_log.tmp"_s} : QStringList());
}

namespace {
// The folder a lock was left in by root's Pensumo, and whether that one runs.
enum class LeftIn { SharedFolder, SharedStickyFolder, PersonsFolderStillOpen };

// Used as user and group number alike. chown, setuid and setgid take bare numbers, so no account
// of that number has to exist.
constexpr uid_t NOBODY = 65534;

// Turns the outcome into words, because a child hands back bytes and the rows compare whole
// sentences.
QString outcome_name(LogFolder::LockOutcome outcome) {
    switch (outcome) {
    case LogFolder::LockOutcome::Locked:
        return u"Locked"_s;
    case LogFolder::LockOutcome::HeldElsewhere:
        return u"HeldElsewhere"_s;
    case LogFolder::LockOutcome::LeftByOtherUser:
        return u"LeftByOtherUser"_s;
    case LogFolder::LockOutcome::HeldOnOtherMachine:
        return u"HeldOnOtherMachine"_s;
    // Leaves the switch for the return at the end. With no default case, a compiler can warn when
    // a new outcome is not handled here.
    case LogFolder::LockOutcome::Unavailable:
        break;
    }
    return u"Unavailable"_s;
}

// By number: the image the tests run on may have no name for nobody.
QString owner_of(const QString& path) {
    struct stat status {};
    // lstat looks at the name itself, so for a link it would give the link's owner and not the
    // target's.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return u"<missing>"_s;
    return QString::number(status.st_uid);
}
} // namespace
Q_DECLARE_METATYPE(LeftIn)

void TestLogFolder::lock_left_by_another_user_data() {
    QTest::addColumn<LeftIn>("left_in");
    QTest::addColumn<QString>("seen");
    // Whoever may write a folder without the sticky bit may delete others' files in it. So user
    // 65534 can remove root's left lock and make one of their own, as the owner in the expected
    // text shows.
    QTest::newRow("a folder everyone may write: taken over")
        << LeftIn::SharedFolder << u"Locked, lock of 65534"_s;
    // With the sticky bit, a file can be removed by its owner, the folder's owner or root. The
    // person is none of these: the removal fails with EPERM, and the lock still belongs to 0.
    QTest::newRow("a shared folder with the sticky bit: who left it is named")
        << LeftIn::SharedStickyFolder
        << u"LeftByOtherUser root: "_s + qt_error_string(EPERM) + u", lock of 0"_s;
    // Made by root in the person's folder, the lock is already theirs.
    QTest::newRow("root's window still open")
        << LeftIn::PersonsFolderStillOpen << u"HeldElsewhere, lock of 65534"_s;
}

// Qt takes over the lock of an ended holder only when it may write the lock
// file; started once as root, Pensumo left its folder barred for its owner.
void TestLogFolder::lock_left_by_another_user() {
    QFETCH(LeftIn, left_in);
    QFETCH(QString, seen);
    if (::geteuid() != 0)
        QSKIP("another user's lock needs root to make");
    // Here the folder becomes the person's own. In the other two rows it stays root's and is
    // opened to everyone, with or without the sticky bit.
    if (left_in == LeftIn::PersonsFolderStillOpen)
        QCOMPARE(::chown(".", NOBODY, NOBODY), 0);
    else
        QCOMPARE(::chmod(".", left_in == LeftIn::SharedStickyFolder ? 01777 : 0777), 0);
    QProcess root_window;
    root_window.start(QStringLiteral(LOG_FILE_HELPER), {u"hold-lock"_s, folder->path()});
    QVERIFY(root_window.waitForReadyRead(10000));
    QCOMPARE(root_window.readLine().trimmed(), QByteArray("locked"));
    // In the shared folders the holder is ended so that its lock is a leftover. In the person's
    // folder it runs on, and the lock must be respected.
    if (left_in != LeftIn::PersonsFolderStillOpen) {
        root_window.kill();
        QVERIFY(root_window.waitForFinished(10000));
    }

    // A process that has given up root cannot take it back, so the switch is made in a child and
    // the test itself stays root.
    const QByteArray outcome = in_child([] {
        // The group goes first: after setuid the process would no longer be allowed to change it.
        if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
            return QByteArray("<still root>");
        LogFolder log_folder;
        QString seen = outcome_name(log_folder.lock());
        // Holder and reason are added for this outcome alone; the other rows expect just the name
        // and the lock's owner.
        if (seen == u"LeftByOtherUser"_s)
            seen += u' ' + log_folder.lock_holder() + u": "_s +
                    log_folder.lock_failure_reason().value_or(Fault()).detail;
        return (seen + u", lock of "_s + owner_of(u"tasks_log.tmp.lock"_s)).toUtf8();
    });
    QCOMPARE(QString::fromUtf8(outcome), seen);
    // In two rows the process has ended already and these calls do nothing, so the result of
    // waiting is not checked.
    root_window.kill();
    root_window.waitForFinished(10000);
}

// Root's Pensumo in another person's folder: everything it makes there is the
// person's, who can lock, save over and clear it later.
namespace {
// Two cases in which looking up the lock's process number here would mislead: it counts on another
// machine, or in another PID namespace of this one.
enum class Unseen { OtherMachine, OtherPidNamespace };

// A process number that no process here has, counting down from the top.
pid_t free_process_number() {
    // pid_max is one more than the highest number given out. With 32768, for example, the search
    // starts at 32767.
    const int top = file_bytes(u"/proc/sys/kernel/pid_max"_s).trimmed().toInt();
    for (pid_t pid = top - 1; pid > 1; --pid) {
        // Signal 0 sends nothing and just asks whether the process exists. ESRCH means there is
        // none; a refusal for lack of rights means there is one, so that number is passed over.
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return pid;
    }
    // Reached when no number is free or the limit could not be read as a number; the caller checks
    // for it.
    return 0;
}
} // namespace
Q_DECLARE_METATYPE(Unseen)

void TestLogFolder::lock_whose_holder_is_not_seen_here_data() {
    QTest::addColumn<Unseen>("unseen");
    QTest::addColumn<QString>("seen");
    QTest::newRow("a machine sharing the folder, named")
        << Unseen::OtherMachine << u"HeldOnOtherMachine laptop"_s;
    QTest::newRow("a live holder in another PID namespace, whose number is free here")
        << Unseen::OtherPidNamespace << u"HeldElsewhere @program"_s;
}

// Neither a process number here nor one's absence says whether such a
// holder runs; the lock stays as it is.
void TestLogFolder::lock_whose_holder_is_not_seen_here() {
    QFETCH(Unseen, unseen);
    QFETCH(QString, seen);
    QProcess holder;
    if (unseen == Unseen::OtherMachine) {
        write_file(u"tasks_log.tmp.lock"_s, "4242\npensumo\nlaptop\n");
    } else {
        if (::geteuid() != 0)
            QSKIP("a PID namespace needs root to make");
        const pid_t free = free_process_number();
        QVERIFY(free > 2);
        // The shell is the namespace's first process; the helper it starts
        // next gets the free number, as ns_last_pid counts in the namespace
        // of whoever writes it. No mount namespace: a chroot cannot have one.
        holder.start(u"unshare"_s,
                     {u"--pid"_s, u"--fork"_s, u"--kill-child"_s, u"sh"_s,
                      u"-c"_s,
                      u"echo %1 > /proc/sys/kernel/ns_last_pid && \"$0\" hold-lock \"$1\"; :"_s
                          .arg(free - 1),
                      QStringLiteral(LOG_FILE_HELPER), folder->path()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        QVERIFY(file_bytes(u"tasks_log.tmp.lock"_s).startsWith(QByteArray::number(free) + '\n'));
    }
    const QByteArray lock = file_bytes(u"tasks_log.tmp.lock"_s);

    LogFolder log_folder;
    const QString outcome = outcome_name(log_folder.lock());
    // A holder still running is named by its program, as its lock file says.
    const QString program = QString::fromUtf8(lock.split('\n').value(1));
    QCOMPARE(outcome + u' ' + log_folder.lock_holder(),
             QString(seen).replace(u"@program"_s, program));
    QCOMPARE(file_bytes(u"tasks_log.tmp.lock"_s), lock);
    holder.kill();
    holder.waitForFinished(10000);
}

void TestLogFolder::root_leaves_a_persons_folder_theirs() {
    if (::geteuid() != 0)
        QSKIP("only root can make a file of someone else's");
    QCOMPARE(::chown(".", NOBODY, NOBODY), 0);
    // The line without fields makes load() owe a backup, so that the copy's owner can be checked
    // as well.
    write_file(u"tasks_log.tmp"_s, STOPPED_LINE + "ohne Felder\n");
    // The test runs as root, so the file it has just written is root's until it is given away
    // here.
    QCOMPARE(::chown("tasks_log.tmp", NOBODY, NOBODY), 0);
    {
        LogFolder log_folder;
        // open() takes the lock and makes the picture folder, two of the four names in the list
        // below.
        QVERIFY(log_folder.open().ready());
        QCOMPARE(log_folder.load().backup.error, std::nullopt);
        QCOMPARE(log_folder.save(STOPPED_LINE).failure.has_value(), false);
        QStringList owners;
        for (const QString& name : folder_entries(folder->path()))
            owners << name + u": "_s + owner_of(name);
        // Anything made without being handed over would show 0, root's number. The parentheses
        // keep the macro from splitting its arguments at the commas in the list.
        QCOMPARE(owners, (QStringList{u"task_images: 65534"_s, u"tasks_log.tmp: 65534"_s,
                                      u"tasks_log.tmp.bak-20261214-091502: 65534"_s,
                                      u"tasks_log.tmp.lock: 65534"_s}));
    }
    // A new log in the folder is the person's too.
    QVERIFY(QFile::remove(u"tasks_log.tmp"_s));
    // The first LogFolder is gone by now and its lock with it. With the log deleted there is no
    // old file whose owner could be kept, and the new one must still not be root's.
    LogFolder log_folder;
    QVERIFY(log_folder.open().ready());
    QCOMPARE(log_folder.save(STOPPED_LINE).failure.has_value(), false);
    QCOMPARE(owner_of(u"tasks_log.tmp"_s), u"65534"_s);
}

// Start-up opens the folder on a thread beside Qt's start; where the system
// grants none, it opens on the window's own.
void TestLogFolder::folder_opens_without_a_thread_of_its_own() {
    write_file(u"tasks_log.tmp"_s, STOPPED_LINE + STOPPED_LINE);
    // The child may no longer be root.
    QCOMPARE(::chmod(".", 0777), 0);
    QCOMPARE(without_threads([] {
                 // get() waits for the folder to be opened, on whichever thread that happens.
                 OpenedFolder opened = open_log_folder().get();
                 // Two rows show that the log was read too, and not just that the folder opened.
                 return opened.outcome.ready() &&
                        opened.first_rows.index.rows.size() == 2;
             }),
             QString());
}

namespace {
// The name whose deletion is refused.
enum class Refused { Nothing, Log, Picture };
} // namespace
Q_DECLARE_METATYPE(Refused)

void TestLogFolder::clear_deletes_the_log_first_data() {
    QTest::addColumn<Refused>("refused");
    QTest::addColumn<bool>("log_deleted");
    QTest::addColumn<QStringList>("pictures_left");
    // "alt" is a folder among the pictures. Clearing deletes files and leaves folders, so it stays
    // in all three rows.
    QTest::newRow("nothing broken") << Refused::Nothing << true << QStringList{u"alt"_s};
    // If the log cannot go, no picture is touched, so the entries that remain do not lose their
    // pictures.
    QTest::newRow("log cannot be deleted")
        << Refused::Log << false << QStringList{u"alt"_s, u"bild.png"_s, u"gesperrt.png"_s};
    // One refusal does not stop the rest: bild.png is deleted, and just the refused picture stays.
    QTest::newRow("one picture cannot be deleted")
        << Refused::Picture << true << QStringList{u"alt"_s, u"gesperrt.png"_s};
}

void TestLogFolder::clear_deletes_the_log_first() {
    QFETCH(Refused, refused);
    QFETCH(bool, log_deleted);
    QFETCH(QStringList, pictures_left);
    write_file(u"tasks_log.tmp"_s, STOPPED_LINE);
    LogFolder log_folder;
    // Makes task_images, which has to exist before the pictures are written into it.
    QCOMPARE(log_folder.create_image_dir(), std::nullopt);
    QVERIFY(QDir().mkpath(u"task_images/alt"_s));
    write_file(u"task_images/bild.png"_s, "Bild");
    write_file(u"task_images/gesperrt.png"_s, "Bild");
    // Refused even for root, as a read-only folder or an immutable file would be.
    FileRemover::set_remove([refused](int folder_fd, const std::filesystem::path& name) {
        // Refuses by name without touching the file, so the file is still there for the checks
        // below.
        if ((refused == Refused::Log && name == "tasks_log.tmp") ||
            (refused == Refused::Picture && name == "gesperrt.png"))
            return std::make_error_code(std::errc::operation_not_permitted);
        // Other names are really deleted, relative to the folder's descriptor. With flags of 0,
        // unlinkat removes files but not directories, and errno is read right after the failed
        // call.
        return ::unlinkat(folder_fd, name.c_str(), 0) == 0
                   ? std::error_code()
                   : std::error_code(errno, std::generic_category());
    });

    const LogFolder::Cleared cleared = log_folder.clear();

    // The error must be set exactly when the log is still there.
    QCOMPARE(cleared.log_error.has_value(), !log_deleted);
    QCOMPARE(QFileInfo::exists(u"tasks_log.tmp"_s), !log_deleted);
    QCOMPARE(QDir(u"task_images"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             pictures_left);
    // A refused log gives no picture failures either, because no deletion of a picture was tried.
    QCOMPARE(cleared.pictures.failures.size(), refused == Refused::Picture ? 1 : 0);
    QVERIFY(!cleared.pictures.listing_error);
}

// Runs the tests with an application object that needs no display.
QTEST_GUILESS_MAIN(TestLogFolder)
#include "test_log_folder.moc"
