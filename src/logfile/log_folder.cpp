// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_folder.h"

#include "logfile/ownership.h"
#include "logfile/paths.h"
#include "tasklog/clock.h"

#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

LogFolder::LogFolder()
    : log_lock(lock_file_name_for(temp_file)) {}

LogFolder::LogFolder(const QString& log_name)
    : temp_file(log_name)
    , log_lock(lock_file_name_for(temp_file)) {}

LogFolder::LockOutcome LogFolder::lock() {
    log_lock.setStaleLockTime(0);
    errno = 0;
    if (log_lock.tryLock(0)) {
        give_to_folder_owner(log_lock.fileName());
        return LockOutcome::Locked;
    }
    if (log_lock.error() == QLockFile::LockFailedError)
        return take_over_ended_lock();
    // QLockFile keeps no reason of its own; its failed call left the system's.
    if (errno != 0)
        lock_reason = Fault::system(errno);
    return LockOutcome::Unavailable;
}

namespace {

// Whether a process still holds the lock that Qt takes on the lock file with
// it. A holder in another PID namespace, a container sharing the folder,
// has a process number that no process here has. Unknown where the file
// cannot be read.
std::optional<bool> native_lock_held(const QString& name) {
    const int descriptor =
        ::open(to_path(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // Qt's record lock, which is what a network file system passes on.
    struct flock record {};
    record.l_type = F_RDLCK;
    record.l_whence = SEEK_SET;
    if (!held && ::fcntl(descriptor, F_GETLK, &record) == 0)
        held = record.l_type != F_UNLCK;
    ::close(descriptor);
    return held;
}

// What the lock file says of its holder; nothing where it cannot be read.
struct LockHolder {
    qint64 pid = 0;
    QString host;
    QString program;
};

std::optional<LockHolder> lock_holder_of(const QLockFile& lock) {
    LockHolder holder;
    if (!lock.getLockInfo(&holder.pid, &holder.host, &holder.program))
        return std::nullopt;
    return holder;
}

// The lock's holder ran on this machine and has ended.
bool holder_has_ended(const QLockFile& lock) {
    const std::optional<LockHolder> holder = lock_holder_of(lock);
    if (!holder || holder->pid <= 0)
        return false;
    if (!holder->host.isEmpty() && holder->host != QSysInfo::machineHostName())
        return false;
    if (::kill(pid_t(holder->pid), 0) == 0 || errno != ESRCH)
        return false;
    return !native_lock_held(lock.fileName()).value_or(false);
}

// The machine that took the lock, when it is not this one.
QString other_machine(const QLockFile& lock) {
    const std::optional<LockHolder> holder = lock_holder_of(lock);
    if (!holder || holder->host == QSysInfo::machineHostName())
        return {};
    return holder->host;
}

// The program that holds the lock, by its name in the lock file.
QString holding_program(const QLockFile& lock) {
    const std::optional<LockHolder> holder = lock_holder_of(lock);
    return holder ? holder->program : QString();
}

} // namespace

// Qt removes the lock of an ended holder only when it may write the lock
// file, so one left by Pensumo run as another user, mostly root, would bar
// the folder for good. The folder's rights decide instead, as for any file
// in it; the removal takes the same second lock Qt takes for its own.
LogFolder::LockOutcome LogFolder::take_over_ended_lock() {
    const QString name = log_lock.fileName();
    QLockFile removal(name + QStringLiteral(".rmlock"));
    lock_holder_name = other_machine(log_lock);
    if (!lock_holder_name.isEmpty())
        return LockOutcome::HeldOnOtherMachine;
    if (!holder_has_ended(log_lock) || !removal.tryLock(0) || !holder_has_ended(log_lock)) {
        lock_holder_name = holding_program(log_lock);
        return LockOutcome::HeldElsewhere;
    }
    struct stat status {};
    const bool found = ::lstat(to_path(name).c_str(), &status) == 0;
    if (::unlink(to_path(name).c_str()) != 0) {
        lock_reason = Fault::system(errno);
        lock_holder_name = found ? user_name(status.st_uid) : QString();
        return LockOutcome::LeftByOtherUser;
    }
    removal.unlock();
    if (!log_lock.tryLock(0)) {
        lock_holder_name = holding_program(log_lock);
        return LockOutcome::HeldElsewhere;
    }
    give_to_folder_owner(name);
    return LockOutcome::Locked;
}

std::optional<Fault> LogFolder::create_image_dir() const {
    const std::filesystem::path path = to_path(image_dir);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return std::nullopt;
    std::filesystem::create_directories(path, error);
    if (error)
        return Fault::system(error);
    give_to_folder_owner(image_dir);
    return std::nullopt;
}

LogReading LogFolder::settle(LogReading reading) {
    // What a save must keep is settled by the whole log's reading.
    if (reading.whole_log_to_come)
        return reading;
    last_seen = reading.stamp;
    copy_owed =
        reading.keeps_unloaded_data ? std::optional(CopyReason::PartlyLoaded) : std::nullopt;
    reading.backup = keep_owed_backup();
    return reading;
}

LogReading LogFolder::load() {
    try {
        return settle(whole_reading.valid() ? whole_reading.get() : read_log(temp_file));
    } catch (const std::exception& failure) {
        // Whatever ends the reading early, the file counts as not read.
        LogReading unread;
        unread.exists = true;
        unread.keeps_unloaded_data = true;
        if (dynamic_cast<const std::bad_alloc*>(&failure)) {
            unread.error = Fault::of(Fault::Kind::OutOfMemory);
        } else {
            unread.error = Fault();
            unread.error->detail = QString::fromLocal8Bit(failure.what());
        }
        return settle(std::move(unread));
    }
}

bool LogFolder::whole_log_read() const {
    return whole_reading.valid() &&
           whole_reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

LogFolder::Opened LogFolder::open() {
    Opened opened;
    opened.lock = lock();
    if (opened.lock == LockOutcome::Locked)
        opened.image_dir_error = create_image_dir();
    return opened;
}

LogFolder::Saved LogFolder::save(QByteArrayView bytes) {
    Saved saved;
    const ReplacedLogFile replaced(temp_file);
    note_outside_change(replaced.stamp());
    const bool outside = copy_owed == CopyReason::ChangedOutside;
    const BackupCopy backup = keep_owed_backup();
    if (backup.error) {
        saved.failure = SaveFailure{*backup.error, true, outside};
        return saved;
    }
    if (outside && !backup.path.isEmpty())
        saved.changed_outside_copy = backup.path;
    if (const std::optional<Fault> error = write_log_file(temp_file, bytes, &last_seen)) {
        saved.failure = SaveFailure{*error, false, false};
        return saved;
    }
    keep_what_came_meanwhile(replaced, saved);
    return saved;
}

LogFolder::Replaced LogFolder::replace(const LogReading& read, QByteArrayView bytes) {
    last_seen = read.stamp;
    Replaced replaced;
    replaced.previous = keep_backup_copy(temp_file, read, Clock::now());
    if (replaced.previous.error)
        replaced.saved.failure = SaveFailure{*replaced.previous.error, true, false};
    else
        replaced.saved = save(bytes);
    return replaced;
}

// Another program that wrote to the log while it was being replaced wrote to
// the version that has just left the name.
void LogFolder::keep_what_came_meanwhile(const ReplacedLogFile& replaced, Saved& saved) {
    const std::optional<LogReading> meanwhile = replaced.written_since_opened();
    if (!meanwhile)
        return;
    const BackupCopy copy = keep_backup_copy(temp_file, *meanwhile, Clock::now());
    if (copy.error)
        saved.failure = SaveFailure{*copy.error, true, true, true};
    else
        saved.changed_outside_copy = copy.path;
}

// A log deleted from outside leaves nothing to keep; any other version than
// the one last read or written is owed a copy, if none is owed already.
void LogFolder::note_outside_change(const std::optional<FileStamp>& on_disk) {
    if (!on_disk || on_disk == last_seen)
        return;
    if (!copy_owed)
        copy_owed = CopyReason::ChangedOutside;
    // Copied once: a save that fails after the copy does not copy it again.
    last_seen = on_disk;
}

LogFolder::Cleared LogFolder::clear() {
    Cleared cleared;
    const LogDeletion log = delete_log_file(temp_file);
    cleared.log_error = log.error;
    cleared.log_sync_error = log.sync_error;
    if (log.error)
        return cleared;
    // The user let go of the file, so a copy still owed of it is moot.
    copy_owed.reset();
    last_seen.reset();
    if (!log.sync_error)
        cleared.pictures = delete_picture_files(image_dir);
    return cleared;
}

BackupCopy LogFolder::keep_owed_backup() {
    // A file deleted meanwhile has nothing left to keep.
    if (copy_owed && !log_file_exists(temp_file))
        copy_owed.reset();
    if (!copy_owed)
        return {};
    // Named by the time it is made, which may be long after the load.
    BackupCopy backup = keep_backup_copy(temp_file, Clock::now());
    if (!backup.error)
        copy_owed.reset();
    return backup;
}

namespace {

// A screenful of rows many times over, and quick enough to index that the
// window need not wait for it.
constexpr qsizetype NEWEST_BYTES = 64 * 1024;

} // namespace

// A short log is read and indexed at once. A long one only from its end: on
// two processors, reading or indexing all of it alongside Qt's start and the
// X server delayed the window more than it saved; with a million entries,
// every other window came up 100 ms later while their 80 MiB were read.
// Even with processors to spare, reading a million entries alongside Qt's
// start held the map up by 3 ms.
LogReading LogFolder::read_first_rows() {
    ReadMode newest;
    newest.newest_bytes = NEWEST_BYTES;
    return settle(read_log(temp_file, newest));
}

void LogFolder::start_loading() {
    if (whole_reading.valid())
        return;
    try {
        whole_reading = std::async(std::launch::async, [log = temp_file] { return read_log(log); });
    } catch (const std::system_error&) {
        // No thread to be had: load() reads the log itself.
    } catch (const std::bad_alloc&) {
        // Nor memory for one; load() says so if it finds none either.
    }
}

std::future<OpenedFolder> open_log_folder() {
    const auto open = [] {
        OpenedFolder opened;
        opened.folder = std::make_unique<LogFolder>();
        opened.outcome = opened.folder->open();
        if (opened.outcome.ready())
            opened.first_rows = opened.folder->read_first_rows();
        return opened;
    };
    try {
        return std::async(std::launch::async, open);
    } catch (const std::system_error&) {
        // No thread to be had: the folder opens when the window asks for it.
        return std::async(std::launch::deferred, open);
    }
}
