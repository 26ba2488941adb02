// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/file_deletion.h"
#include "logfile/log_file.h"

#include <QLockFile>
#include <QString>
#include <future>
#include <memory>
#include <optional>

// The working folder as Pensumo keeps it: the log, its lock, its backup
// copies and the picture folder. It reports what happened and shows nothing.
class LogFolder {
public:
    LogFolder();
    // For the log `log_name` in the current folder instead of tasks_log.tmp.
    explicit LogFolder(const QString& log_name);

    enum class LockOutcome {
        Locked,
        HeldElsewhere,
        // Left by a Pensumo that has ended, but of another user and in a
        // folder where this one may not delete it.
        LeftByOtherUser,
        // Taken on another machine that shares the folder, whose processes
        // nobody here can see: only that machine knows whether it has ended.
        HeldOnOtherMachine,
        Unavailable,
    };
    // Held until the object goes: two programs on one log would overwrite
    // each other's entries.
    LockOutcome lock();
    QString lock_file_name() const { return log_lock.fileName(); }
    // Why the lock was Unavailable or could not be taken over, if the system
    // said.
    std::optional<Fault> lock_failure_reason() const { return lock_reason; }
    // Who left the lock, for LeftByOtherUser, the machine that took it, for
    // HeldOnOtherMachine, or the program that holds it, for HeldElsewhere, as
    // the lock file names them.
    QString lock_holder() const { return lock_holder_name; }

    // Creates the picture folder when nothing of its name exists; anything
    // that does exist, even a dangling link, stays as it is.
    std::optional<Fault> create_image_dir() const;

    // The rows a window shows before it maps: all of a short log, or of a
    // long one only its newest, with the whole log still to come from load().
    // Reading a long log while Qt starts would hold up the window.
    LogReading read_first_rows();
    // Reads and indexes the whole log, or takes what start_loading began.
    // A copy of a file that will not be read in full is made here, before any
    // save can replace it; whatever ends the reading early, the file counts
    // as not read.
    LogReading load();
    // Starts reading and indexing the whole log on a thread of its own, for
    // load() to take; a reading already begun goes on.
    void start_loading();
    // Whether load() has the whole log at hand, read by start_loading.
    bool whole_log_read() const;

    // What start-up needs before the log, in its order: the lock, then the
    // picture folder. The first step that fails ends it.
    struct Opened {
        LockOutcome lock = LockOutcome::Unavailable;
        std::optional<Fault> image_dir_error;
        // The log may be read.
        bool ready() const { return lock == LockOutcome::Locked && !image_dir_error; }
    };
    Opened open();

    struct SaveFailure {
        Fault reason;
        // The file was not replaced because its owed copy could not be made.
        bool backup_missing = false;
        // The copy was owed because another program had changed the file.
        bool changed_outside = false;
        // The file was replaced, but what another program wrote to it
        // during the save could not be copied.
        bool after_replacing = false;
    };
    struct Saved {
        // Where the version another program left was kept before the save
        // replaced it.
        std::optional<QString> changed_outside_copy;
        std::optional<SaveFailure> failure;
    };
    // Until a partly read file has its copy, it is not replaced; nor is a
    // file that another program changed since it was last read or written.
    Saved save(QByteArrayView bytes);

    struct Replaced {
        // The version replaced, kept first; or why it could not be, when the
        // log stayed as it was.
        BackupCopy previous;
        Saved saved;
    };
    // Replaces the log that `read` read with `bytes`, as a person's edit of
    // it does: that version is kept as a dated copy first, so the edit can be
    // undone. A log changed since it was read is kept as well, as by save().
    Replaced replace(const LogReading& read, QByteArrayView bytes);

    struct Cleared {
        // Why the log stayed; nothing else was deleted then.
        std::optional<Fault> log_error;
        // The log is gone, but a power cut may bring it back; the pictures
        // stay then, for the entries that may return.
        std::optional<Fault> log_sync_error;
        PictureDeletion pictures;
    };
    // The log first, so its entries stay as long as it does; then the
    // pictures. The log's deletion is on the disk before the pictures go,
    // theirs before this returns.
    Cleared clear();

    const QString temp_file = QString::fromLatin1(LOG_FILE_NAME);
    const QString image_dir = QStringLiteral("task_images");

private:
    // What a save must keep, once the whole file is read.
    LogReading settle(LogReading reading);
    LockOutcome take_over_ended_lock();
    BackupCopy keep_owed_backup();
    void note_outside_change(const std::optional<FileStamp>& on_disk);
    void keep_what_came_meanwhile(const ReplacedLogFile& replaced, Saved& saved);

    QLockFile log_lock;
    std::optional<Fault> lock_reason;
    QString lock_holder_name;
    // Why the file as it stands must be copied before it is replaced.
    enum class CopyReason { PartlyLoaded, ChangedOutside };
    std::optional<CopyReason> copy_owed;
    // The log as this program last read or wrote it; nothing while there was
    // none.
    std::optional<FileStamp> last_seen;
    // The whole log, being read since the first paint; load() takes it.
    std::future<LogReading> whole_reading;
};

struct OpenedFolder {
    std::unique_ptr<LogFolder> folder;
    LogFolder::Opened outcome;
    // The first rows, only when the outcome is ready.
    LogReading first_rows;
};

// Opens a LogFolder and reads its first rows on a thread of its own: that
// takes about as long as Qt's start and the building of the window, so both
// can happen at once.
std::future<OpenedFolder> open_log_folder();
