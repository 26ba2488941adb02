// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"
#include "logfile/file_door.h"
#include "tasklog/dated_lines.h"
#include "tasklog/line_format.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

// The log's name in the folder Pensumo works in.
inline constexpr char LOG_FILE_NAME[] = "tasks_log.tmp";
// About twelve million entries, centuries of logging; a larger file is not a
// log this program wrote, and reading it whole could exhaust the memory.
inline constexpr qint64 MAX_LOG_BYTES = qint64(1) << 30;

// Tells one version of a file from another: a program that saves by writing a
// new file and renaming it over the old one changes the inode, a change in
// place the size or the modification time.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified_seconds = 0;
    qint64 modified_nanoseconds = 0;
    // Which no program can set: an edit of the same size whose modification
    // time was put back still shows here.
    qint64 changed_seconds = 0;
    qint64 changed_nanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct BackupCopy {
    QString path;
    std::optional<Fault> error;
};

// How a reading takes the log.
struct ReadMode {
    // Of a longer log only the lines within its last `newest_bytes` bytes,
    // enough for the newest rows, which a window shows before the whole log;
    // all of it by default.
    qint64 newest_bytes = MAX_LOG_BYTES;
    NotUtf8 not_utf8 = NotUtf8::Stops;
    // A copy needs the bytes alone.
    bool index = true;
    // A report of some days needs only their rows: the rest is scanned as it
    // is read, and counted, but not kept. Lines not UTF-8 are passed over.
    std::optional<DatedRows> days;
};
inline constexpr ReadMode BYTES_ONLY{MAX_LOG_BYTES, NotUtf8::Stops, false, std::nullopt};

// What one reading of the log gave, from a file or from memory: its bytes
// and their index, the lines skipped and those not UTF-8, the fault that
// ended it, and what a save or a copy must keep of the file.
struct LogReading {
    bool exists = false;
    // The name leads to a regular file, which a save may replace.
    bool regular = false;
    PageBuffer bytes;
    ParsedLog index;
    // Why reading stopped early; rows before the fault are kept.
    std::optional<Fault> error;
    // The file that was read, as it stood then; nothing when it was not opened.
    std::optional<FileStamp> stamp;
    // Its permission bits, which a copy of it keeps.
    quint32 permissions = 0600;
    // Part of the file is not in `index.rows`: replacing the file would lose it.
    bool keeps_unloaded_data = false;
    // The copy a partly read file got, or why it could not be made; only the
    // window's folder makes one.
    BackupCopy backup;
    // Only the newest lines of a longer log, which a whole reading follows.
    bool whole_log_to_come = false;
    // Of a reading of some days: the rows of other days whose date cannot
    // be read.
    qsizetype undated_rows = 0;

    // The bytes are all of the file as it stood, whatever its lines hold:
    // what a copy of this version keeps and an edit starts from.
    bool read_to_end() const;
};

// Only a regular file, or a chain of links that ends in one, is read; a name
// that leads nowhere yet is a log not yet written. By its bytes, a name that
// is not valid UTF-8 is read as well; a QString cannot hold one. The whole
// log is indexed as it comes in, which is quicker than reading and indexing
// it in turn. Of all of a file, or a failed read, the rows indexed are what a
// save will write.
LogReading read_log(const std::filesystem::path& path, ReadMode mode = {});
LogReading read_log(const QString& path, ReadMode mode = {});
// The same for the file `name` in a held folder, but never through a link:
// a file of this program's own, which another program may have turned into
// one.
LogReading read_log_in(const HeldFolder& folder, const std::string& name, ReadMode mode = {});
// The same for bytes in memory.
LogReading read_log(PageBuffer bytes, ReadMode mode = {});

// Whether the name leads to anything; a dangling link leads nowhere yet.
bool log_file_exists(const QString& path);
bool log_file_exists(const std::filesystem::path& path);

// Runs between the moment a save's new file is whole and its rename over the
// log; tests put another program's write there.
class BeforeRename {
public:
    static void set(std::function<void()> step);
    static void reset();
    static void run();
};

// Replaces the file's content as a whole and durably, or leaves the old content
// untouched and returns what failed. A symbolic
// link stays a link; its target is replaced. Anything but a regular file
// behind the name is refused untouched. `written`, when given, receives the
// stamp of the file now in place.
std::optional<Fault> write_log_file(const QString& path, QByteArrayView bytes,
                                    std::optional<FileStamp>* written = nullptr);

// Copies the log file as it stands on disk to the first free backup name beside
// it, readable by no one the log is not readable by. An existing file is never
// replaced.
BackupCopy keep_backup_copy(const QString& log_path, const QDateTime& now);
// The same for a version of the log already read.
BackupCopy keep_backup_copy(const QString& log_path, const LogReading& source,
                            const QDateTime& now);
// Any bytes beside the log the same way, named "LOG.KIND-YYYYMMDD-HHMMSS",
// with the log's permission bits `permissions`.
BackupCopy keep_dated_copy(const QString& log_path, const QString& kind, QByteArrayView bytes,
                           quint32 permissions, const QDateTime& now);

// The log file a save is about to replace, held open across the save: what
// another program writes to it after the last look and before the rename is
// still there to read afterwards, though the file has left its name.
class ReplacedLogFile {
public:
    explicit ReplacedLogFile(const QString& path);
    ~ReplacedLogFile();
    ReplacedLogFile(const ReplacedLogFile&) = delete;
    ReplacedLogFile& operator=(const ReplacedLogFile&) = delete;

    // Nothing when no regular file stood under the name.
    const std::optional<FileStamp>& stamp() const { return opened_as; }
    // The file as it is now, when it was written to since it was opened.
    std::optional<LogReading> written_since_opened() const;

private:
    int fd = -1;
    std::optional<FileStamp> opened_as;
};

struct LogDeletion {
    // Why the log is still there.
    std::optional<Fault> error;
    // The log is gone, but its folder could not be synced after it: a power
    // cut may bring it back.
    std::optional<Fault> sync_error;
};

// Deletes the log for good, durably: behind a link, the file it leads to goes
// and the link stays for the next save. Refuses anything but a regular file.
LogDeletion delete_log_file(const QString& path);

// The log's lock and dated copies of every kind (backups, an edit kept), as
// they stand beside the file the name leads to now: what belongs to the log
// and no other output may replace.
struct FilesBesideLog {
    std::filesystem::path lock;
    std::vector<std::filesystem::path> copies;
};
FilesBesideLog files_beside_log(const QString& log_path);

// The lock sits beside the file the name finally leads to, so two programs
// that reach one log by different paths exclude each other. Relative to the
// working folder when it lies in it: a folder name that is not valid UTF-8
// does not survive the way through an absolute QString.
QString lock_file_name_for(const QString& log_path);
