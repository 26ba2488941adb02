// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_folder.h"

#include "logfile/paths.h"

#include <filesystem>

LogFolder::LogFolder()
    : log_lock(lock_file_name_for(temp_file)) {}

LogFolder::LockOutcome LogFolder::lock() {
    log_lock.setStaleLockTime(0);
    if (log_lock.tryLock(0))
        return LockOutcome::Locked;
    return log_lock.error() == QLockFile::LockFailedError ? LockOutcome::HeldElsewhere
                                                          : LockOutcome::Unavailable;
}

std::optional<QString> LogFolder::create_image_dir() const {
    const std::filesystem::path path = to_path(image_dir);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return std::nullopt;
    std::filesystem::create_directories(path, error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    return std::nullopt;
}

LogFolder::Loaded LogFolder::load(const QDateTime& now) {
    Loaded loaded{load_log_file(temp_file), {}};
    backup_owed = loaded.log.keeps_unloaded_data;
    loaded.backup = keep_owed_backup(now);
    return loaded;
}

LogFolder::Opened LogFolder::open(const QDateTime& now) {
    Opened opened;
    opened.lock = lock();
    if (opened.lock != LockOutcome::Locked)
        return opened;
    opened.image_dir_error = create_image_dir();
    if (!opened.image_dir_error)
        opened.loaded = load(now);
    return opened;
}

std::optional<LogFolder::SaveFailure> LogFolder::save(QByteArrayView bytes, const QDateTime& now) {
    const BackupCopy backup = keep_owed_backup(now);
    if (backup.error)
        return SaveFailure{*backup.error, true};
    if (const std::optional<QString> error = write_log_file(temp_file, bytes))
        return SaveFailure{*error, false};
    return std::nullopt;
}

LogFolder::Cleared LogFolder::clear() {
    Cleared cleared;
    cleared.log_error = delete_log_file(temp_file);
    if (cleared.log_error)
        return cleared;
    // The user let go of the file, so a copy still owed of it is moot.
    backup_owed = false;
    cleared.pictures = delete_picture_files(image_dir);
    return cleared;
}

BackupCopy LogFolder::keep_owed_backup(const QDateTime& now) {
    if (!backup_owed)
        return {};
    BackupCopy backup = keep_backup_copy(temp_file, now);
    backup_owed = backup.error.has_value();
    return backup;
}

std::future<OpenedFolder> open_log_folder(const QDateTime& now) {
    return std::async(std::launch::async, [now] {
        OpenedFolder opened{std::make_unique<LogFolder>(), {}};
        opened.outcome = opened.folder->open(now);
        return opened;
    });
}
