// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/log_format.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QLockFile;

// The log's name in the folder Pensumo works in.
inline constexpr char LOG_FILE_NAME[] = "tasks_log.tmp";

// A log file read and indexed for the table.
struct LoadedLog {
    bool exists = false;
    QByteArray bytes;
    ParsedLog parsed;
    // Why reading stopped early, in German; rows before the fault are kept.
    std::optional<QString> error;
    // Part of the file is not in `parsed.rows`: replacing the file would lose it.
    bool keeps_unloaded_data = false;
};

// Only a regular file, or a chain of links that ends in one, is read; a name
// that leads nowhere yet is a log not yet written.
LoadedLog load_log_file(const QString& path);

// Whole lines of a log file scanned block by block, indexed by parse_log.
struct LogBlock {
    QByteArrayView bytes;
    // Rows and running row are counted within the block.
    const ParsedLog& parsed;
    // Rows in the blocks before this one.
    qsizetype first_row = 0;
};

// What a scan found: the same as a load, without the bytes.
struct ScannedLog {
    bool exists = false;
    qsizetype rows = 0;
    // Counted over the whole file: the last row whose status is "Running", or -1.
    qsizetype running_row = -1;
    qsizetype skipped_lines = 0;
    std::optional<qsizetype> invalid_line;
    // Why reading stopped early or did not start, in German, as load_log_file says it.
    std::optional<QString> error;
};

inline constexpr qsizetype SCAN_BLOCK_BYTES = qsizetype(1) << 20;

// Reads the log as load_log_file does (the same files refused, the same rows)
// but hands it to `visit` in blocks of about `block_bytes`, so a pass that
// needs each row once touches a block of memory instead of the whole file.
// Lines never straddle two blocks.
ScannedLog scan_log_file(const QString& path, const std::function<void(const LogBlock&)>& visit,
                         qsizetype block_bytes = SCAN_BLOCK_BYTES);

// Replaces the file's content as a whole and durably, or leaves the old content
// untouched and returns the system's description of what failed. A symbolic
// link stays a link; its target is replaced. Anything but a regular file
// behind the name is refused untouched.
std::optional<QString> write_log_file(const QString& path, const QByteArray& bytes);

// "tasks_log.tmp.bak-20261214-093000" for the first copy taken in that second,
// then the same name with "-2", "-3", ...
QString backup_file_name(const QString& log_path, const QDateTime& taken, int number);

struct BackupCopy {
    QString path;
    std::optional<QString> error;
};

// Copies the log file as it stands on disk to the first free backup name beside
// it. An existing file is never replaced.
BackupCopy keep_backup_copy(const QString& log_path, const QDateTime& now);

// Deletes the log for good: behind a link, the file it leads to goes and the
// link stays for the next save. Refuses anything but a regular file.
std::optional<QString> delete_log_file(const QString& path);

// The lock sits beside the file the name finally leads to, so two programs
// that reach one log by different paths exclude each other. An absolute name.
QString lock_file_name(const QString& log_path);

// Takes the lock that allows one program per folder; a lock left by a process
// that no longer runs is taken over. Returns the German reason on failure.
std::optional<QString> lock_log_folder(QLockFile& lock);
