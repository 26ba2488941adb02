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

    enum class LockOutcome { Locked, HeldElsewhere, Unavailable };
    // Held until the object goes: two programs on one log would overwrite
    // each other's entries.
    LockOutcome lock();
    QString lock_file_name() const { return log_lock.fileName(); }
    // The system's reason when the lock was Unavailable, if it gave one.
    std::optional<QString> lock_failure_reason() const { return lock_reason; }

    // Creates the picture folder when nothing of its name exists; anything
    // that does exist, even a dangling link, stays as it is.
    std::optional<QString> create_image_dir() const;

    struct Loaded {
        LoadedLog log;
        // The copy a partly read file got, or why it could not be made.
        BackupCopy backup;
    };
    // Indexes what was read; a copy of a file that will not be read in full
    // is made here, before any save can replace it.
    Loaded index(LogFileContent content, const QDateTime& now);
    // Reads and indexes the whole log. Whatever ends that early, the file
    // counts as not read, and is copied before any save replaces it.
    Loaded load(const QDateTime& now);

    // What start-up needs before the log, in its order: the lock, then the
    // picture folder. The first step that fails ends it.
    struct Opened {
        LockOutcome lock = LockOutcome::Unavailable;
        std::optional<QString> image_dir_error;
        // The log may be read.
        bool ready() const { return lock == LockOutcome::Locked && !image_dir_error; }
    };
    Opened open();

    struct SaveFailure {
        QString reason;
        // The file was not replaced because its owed copy could not be made.
        bool backup_missing = false;
        // The copy was owed because another program had changed the file.
        bool changed_outside = false;
    };
    struct Saved {
        // Where the version another program left was kept before the save
        // replaced it.
        std::optional<QString> changed_outside_copy;
        std::optional<SaveFailure> failure;
    };
    // Until a partly read file has its copy, it is not replaced; nor is a
    // file that another program changed since it was last read or written.
    Saved save(QByteArrayView bytes, const QDateTime& now);

    struct Cleared {
        // Why the log stayed; nothing else was deleted then.
        std::optional<QString> log_error;
        // The log is gone, but a power cut may bring it back; the pictures
        // stay then, for the entries that may return.
        std::optional<QString> log_sync_error;
        PictureDeletion pictures;
    };
    // The log first, so its entries stay as long as it does; then the
    // pictures. The log's deletion is on the disk before the pictures go,
    // theirs before this returns.
    Cleared clear();

    const QString temp_file = QString::fromLatin1(LOG_FILE_NAME);
    const QString image_dir = QStringLiteral("task_images");

private:
    BackupCopy keep_owed_backup(const QDateTime& now);
    void note_outside_change();

    QLockFile log_lock;
    std::optional<QString> lock_reason;
    bool backup_owed = false;
    bool copy_owed_for_outside_change = false;
    // The log as this program last read or wrote it; nothing while there was
    // none.
    std::optional<FileStamp> last_seen;
};

struct OpenedFolder {
    std::unique_ptr<LogFolder> folder;
    LogFolder::Opened outcome;
    // Both only when the outcome is ready. What the window shows first, and
    // the whole log: a long one is read and indexed only when that is first
    // asked for, so that neither competes with the window's start. It uses
    // `folder`.
    NewestLines newest;
    std::future<LogFolder::Loaded> loading;
};

// Opens a LogFolder on a thread of its own: locking it and reading a long log
// take about as long as Qt's start and the building of the window, so all of
// it can happen at once. Its future is ready once the lock is taken and the
// log's newest lines are read and indexed.
std::future<OpenedFolder> open_log_folder(const QDateTime& now);
