// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_file.h"

#include "logfile/file_deletion.h"
#include "logfile/file_door.h"
#include "logfile/folder_sync.h"
#include "logfile/ownership.h"
#include "logfile/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace {

// The same bound the system puts on a chain of links (ELOOP).
constexpr int MAX_LINK_DEPTH = 40;
// Without blocking, so that a pipe that slipped in cannot hang the program,
// and never through a link at the last step.
constexpr int READ_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
// Far more copies than a person can cause in one second; ends the search for a
// free name on a folder where every attempt fails.
constexpr int MAX_BACKUPS_PER_SECOND = 1000;

// The name that is really read and replaced when `path` is a chain of links,
// or nothing when the chain does not end. By bytes, as the system has them.
std::optional<std::filesystem::path> resolved_path(std::filesystem::path path) {
    for (int depth = 0;; ++depth) {
        std::error_code not_a_link;
        const std::filesystem::path target = std::filesystem::read_symlink(path, not_a_link);
        if (not_a_link)
            return path;
        if (depth == MAX_LINK_DEPTH)
            return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

QString file_name_of(const std::filesystem::path& path) {
    return QFile::decodeName(path.filename().c_str());
}

Fault not_a_file(const std::filesystem::path& path, mode_t mode) {
    return Fault::not_a_file(file_name_of(path), mode);
}

// What the log's name leads to. Only a regular file may be read, replaced or
// deleted: a device, a pipe or a folder behind the name is never touched.
template <typename Path> struct Target {
    Path path;
    bool exists = false;
    std::optional<Fault> refusal;
    // Of a regular file, which its replacement keeps.
    mode_t permissions = 0666;
    uid_t owner = 0;
    gid_t group = 0;
};
using LogTarget = Target<QString>;

// Where links are not trusted, the name itself is the log, and a link there
// is refused like a device.
Target<std::filesystem::path> find_log_target(const std::filesystem::path& path) {
    const bool follow =
        links_trusted_in(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    const std::optional<std::filesystem::path> target =
        follow ? resolved_path(path) : std::optional(path);
    if (!target)
        return {path, true, Fault::system(ELOOP)};
    struct stat status {};
    if ((follow ? ::stat : ::lstat)(target->c_str(), &status) != 0) {
        // A missing name or a dangling link is a log not yet written.
        if (errno == ENOENT)
            return {*target, false, std::nullopt};
        return {*target, true, Fault::system(errno)};
    }
    if (!S_ISREG(status.st_mode))
        return {*target, true, not_a_file(path, status.st_mode)};
    return {*target, true, std::nullopt, status.st_mode & 07777, status.st_uid, status.st_gid};
}

FileStamp stamp_of(const struct stat& status) {
    return {quint64(status.st_dev),       quint64(status.st_ino),
            qint64(status.st_size),       qint64(status.st_mtim.tv_sec),
            qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec),
            qint64(status.st_ctim.tv_nsec)};
}

// The same file with the same bytes, whatever its change time, which a rename
// or a new link count sets.
bool same_but_for_change_time(const FileStamp& one, const FileStamp& other) {
    return one.device == other.device && one.inode == other.inode && one.size == other.size &&
           one.modified_seconds == other.modified_seconds &&
           one.modified_nanoseconds == other.modified_nanoseconds;
}

// The rename gave the file a new change time; taken again, unless another
// file stands under the name by now, which then counts as an outside change.
FileStamp stamp_after_rename(const QString& path, const FileStamp& renamed) {
    struct stat status {};
    if (::stat(to_path(path).c_str(), &status) != 0)
        return renamed;
    const FileStamp now = stamp_of(status);
    return same_but_for_change_time(now, renamed) ? now : renamed;
}

// For the functions that write, which name files as Qt does.
LogTarget find_log_target(const QString& path) {
    Target<std::filesystem::path> target = find_log_target(to_path(path));
    return {QFile::decodeName(target.path.c_str()),
            target.exists,
            std::move(target.refusal),
            target.permissions,
            target.owner,
            target.group};
}

// A piece of the file fits the processor's cache beside what the indexing
// touches, and is indexed as soon as it is read.
constexpr qint64 READ_PIECE = qint64(256) << 10;

// Reads `size` bytes from `offset` of an open regular file into `into`, or
// as many as are there; how many, and why it stopped early in `error` where
// the system said.
qint64 read_into(int fd, char* into, qint64 offset, qint64 size, std::optional<Fault>& error) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t count = ::pread(fd, into + done, std::size_t(size - done), offset + done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            error = Fault::system(errno);
        if (count <= 0)
            break;
        done += count;
    }
    return done;
}

// The same into `bytes`: cut short from outside meanwhile, what is there is
// the file.
std::optional<Fault> read_at(int fd, qint64 offset, qint64 size, PageBuffer& bytes) {
    bytes.resize(size);
    std::optional<Fault> error;
    bytes.truncate(read_into(fd, bytes.data(), offset, size, error));
    return error;
}

// Reads the first `size` bytes of an open regular file into the reading's
// bytes, a long log in two halves at once, each read by the thread that
// indexes it. Nothing where the file ended before `size` bytes: another
// program cut it short meanwhile.
std::optional<ParsedLog> read_and_index(int fd, qint64 size, NotUtf8 not_utf8,
                                        LogReading& reading) {
    reading.bytes.resize(size);
    char* buffer = reading.bytes.data();
    // Each half tells its failure; the first told is the reading's.
    std::mutex told;
    const BringIn read_piece = [&](qsizetype start, qsizetype end) {
        std::optional<Fault> error;
        if (read_into(fd, buffer + start, start, end - start, error) == end - start)
            return true;
        const std::lock_guard lock(told);
        if (!reading.error)
            reading.error = error;
        return false;
    };
    return index_brought_in(reading.bytes.view(), size >= SPLIT_BYTES ? size / 2 : size,
                            READ_PIECE, not_utf8, read_piece);
}

// The whole file, indexed as it is read; where another program cut it short
// meanwhile, read again as it is now, and indexed then.
std::optional<Fault> read_whole_file(int fd, qint64 size, const ReadMode& mode,
                                     LogReading& reading) {
    if (!mode.index)
        return read_at(fd, 0, size, reading.bytes);
    std::optional<ParsedLog> index = read_and_index(fd, size, mode.not_utf8, reading);
    if (reading.error)
        return reading.error;
    if (index) {
        reading.index = std::move(*index);
        return std::nullopt;
    }
    if (std::optional<Fault> error = read_at(fd, 0, size, reading.bytes))
        return error;
    reading.index = parse_log(reading.bytes.view(), mode.not_utf8);
    return std::nullopt;
}

// Of `bytes`, a log's end longer than `wanted`, the newest lines, copied out
// and indexed on their own.
void keep_newest_lines(QByteArrayView bytes, qsizetype wanted, NotUtf8 not_utf8,
                       LogReading& reading) {
    reading.bytes = PageBuffer(bytes.sliced(newest_lines_start(bytes, wanted)));
    reading.index = parse_log(reading.bytes.view(), not_utf8);
    reading.whole_log_to_come = true;
}

// The file's last `newest_bytes` and one byte before them, which tells
// whether the next one starts a line.
std::optional<Fault> read_newest_lines(int fd, qint64 file_size, const ReadMode& mode,
                                       LogReading& reading) {
    const qint64 size = mode.newest_bytes + 1;
    PageBuffer end_of_file;
    if (std::optional<Fault> error = read_at(fd, file_size - size, size, end_of_file))
        return error;
    keep_newest_lines(end_of_file.view(), end_of_file.size() - 1, mode.not_utf8, reading);
    return std::nullopt;
}

// From this size on, each part of a log read by dates has a thread of its
// own, up to MAX_DATED_PARTS of them: scanning 80 MiB on one takes several
// times as long as starting the program.
constexpr qint64 DATED_PART_BYTES = qint64(6) << 20;
constexpr qint64 MAX_DATED_PARTS = 12;

// Where the first line after `offset` starts: just after a line feed, which
// always ends a line; the end where there is none.
qint64 line_start_after(int fd, qint64 offset, qint64 size) {
    char piece[4096];
    std::optional<Fault> error;
    for (qint64 at = offset; at < size;) {
        const qint64 count = read_into(fd, piece, at, std::min<qint64>(sizeof piece, size - at), error);
        if (count <= 0)
            break;
        if (const void* found = std::memchr(piece, '\n', std::size_t(count)))
            return at + (static_cast<const char*>(found) - piece) + 1;
        at += count;
    }
    return size;
}

struct DatedPart {
    qint64 start = 0;
    qint64 end = 0;
    DatedLines lines;
    std::optional<Fault> error;
    // The file ended before `end`: another program cut it short meanwhile.
    bool cut_short = false;
};

// Reads the part a piece at a time into a buffer that stays in the
// processor's cache, and scans the whole lines of each piece; a line cut
// by the piece's end waits for the next.
void scan_part(int fd, const DatedRows& days, DatedPart& part) {
    DateScan scan(days, part.end - part.start);
    QByteArray buffer;
    qint64 carried = 0;
    for (qint64 at = part.start; at < part.end;) {
        const qint64 wanted = std::min(READ_PIECE, part.end - at);
        if (buffer.size() < carried + wanted)
            buffer.resize(carried + wanted);
        const qint64 count = read_into(fd, buffer.data() + carried, at, wanted, part.error);
        at += count;
        part.cut_short = count < wanted;
        const qint64 filled = carried + count;
        const void* line_feed = part.cut_short || at == part.end
                                    ? nullptr
                                    : ::memrchr(buffer.constData(), '\n', std::size_t(filled));
        const qint64 whole = part.cut_short || at == part.end
                                 ? filled
                                 : (line_feed ? static_cast<const char*>(line_feed) -
                                                    buffer.constData() + 1
                                              : 0);
        scan.scan(QByteArrayView(buffer.constData(), whole));
        carried = filled - whole;
        std::memmove(buffer.data(), buffer.constData() + whole, std::size_t(carried));
        if (part.cut_short)
            break;
    }
    part.lines = std::move(scan).finish();
}

// The parts of a log of `size` bytes, each starting a line.
std::vector<DatedPart> dated_parts(int fd, qint64 size) {
    const qint64 count = std::clamp<qint64>(size / DATED_PART_BYTES, 1, MAX_DATED_PARTS);
    std::vector<DatedPart> parts(static_cast<std::size_t>(count));
    for (std::size_t at = 1; at < parts.size(); ++at)
        parts[at].start = line_start_after(fd, std::max(parts[at - 1].start, size * qint64(at) / count), size);
    for (std::size_t at = 0; at < parts.size(); ++at)
        parts[at].end = at + 1 < parts.size() ? parts[at + 1].start : size;
    return parts;
}

// Scans every part but the first on a thread of its own, where the system
// grants one, and the first on this one.
void scan_parts(int fd, const DatedRows& days, std::vector<DatedPart>& parts) {
    std::vector<std::future<void>> others;
    for (std::size_t at = 1; at < parts.size(); ++at) {
        DatedPart& part = parts[at];
        try {
            others.push_back(std::async(std::launch::async, [&] { scan_part(fd, days, part); }));
        } catch (const std::system_error&) {
            // No thread to be had: one reading is slower, never less.
            scan_part(fd, days, part);
        }
    }
    scan_part(fd, days, parts.front());
    for (std::future<void>& other : others)
        other.get();
}

// The rows of `days` of the first `size` bytes of an open regular file, and
// what a whole reading counts of the others; where another program cut the
// file short meanwhile, scanned again, as it is now, on one thread.
std::optional<Fault> read_days(int fd, qint64 size, const DatedRows& days, LogReading& reading) {
    std::vector<DatedPart> parts = dated_parts(fd, size);
    scan_parts(fd, days, parts);
    if (std::any_of(parts.begin(), parts.end(), [](const DatedPart& part) { return part.cut_short; })) {
        struct stat status {};
        if (::fstat(fd, &status) != 0)
            return Fault::system(errno);
        parts.assign(1, DatedPart{0, qint64(status.st_size), {}, std::nullopt, false});
        scan_part(fd, days, parts.front());
    }
    // The parts' rows side by side once, in room made for all of them.
    DatedLines lines;
    qsizetype kept_bytes = 0, kept_rows = 0;
    for (const DatedPart& part : parts) {
        if (part.error)
            return part.error;
        kept_bytes += part.lines.bytes.size();
        kept_rows += part.lines.index.rows.size();
    }
    lines.bytes.reserve(kept_bytes);
    lines.index.rows.reserve(kept_rows);
    for (DatedPart& part : parts)
        append_dated(lines, std::move(part.lines));
    reading.bytes = std::move(lines.bytes);
    reading.index = std::move(lines.index);
    reading.undated_rows = lines.undated_rows;
    return std::nullopt;
}

// The open file is checked once more: a pipe may have slipped in after the
// check.
std::optional<Fault> read_open_file(int fd, const std::filesystem::path& path,
                                    const ReadMode& mode, LogReading& reading) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return Fault::system(errno);
    if (!S_ISREG(status.st_mode))
        return not_a_file(path, status.st_mode);
    reading.stamp = stamp_of(status);
    reading.permissions = status.st_mode & 07777;
    if (status.st_size > MAX_LOG_BYTES)
        return Fault::too_large(status.st_size);
    if (status.st_size > mode.newest_bytes)
        return read_newest_lines(fd, status.st_size, mode, reading);
    if (mode.days)
        return read_days(fd, status.st_size, *mode.days, reading);
    return read_whole_file(fd, status.st_size, mode, reading);
}

// A reading that failed keeps none of the bytes; a directory or other special
// file is never replaced by a save, and a regular one counts as not read at
// all, though the window may show its newest lines already.
void fail(LogReading& reading, const Fault& fault) {
    reading.error = fault;
    reading.keeps_unloaded_data = reading.regular;
    reading.bytes = PageBuffer();
    reading.index = ParsedLog();
    reading.whole_log_to_come = false;
}

// What a save must keep of a whole log read.
void settle(const ReadMode& mode, LogReading& reading) {
    if (reading.index.invalid_line) {
        reading.error = Fault::of(Fault::Kind::InvalidUtf8);
        reading.error->number = *reading.index.invalid_line;
    }
    reading.keeps_unloaded_data = reading.error || reading.index.skipped_lines > 0 ||
                                  !reading.index.lines_not_utf8.isEmpty() || mode.days;
}

void read_open_log(int fd, const std::filesystem::path& path, const ReadMode& mode,
                   LogReading& reading) {
    std::optional<Fault> error;
    try {
        error = read_open_file(fd, path, mode, reading);
    } catch (const std::bad_alloc&) {
        error = Fault::of(Fault::Kind::OutOfMemory);
    }
    if (error)
        fail(reading, *error);
    else if (mode.index && !reading.whole_log_to_come)
        settle(mode, reading);
}

std::optional<Fault> sync_file(int fd) {
    if (::fdatasync(fd) != 0)
        return Fault::system(errno);
    return std::nullopt;
}

// The folder a file lies in, as a name relative to the working folder where
// the file's name is.
QString folder_of(const QString& path) {
    return QFileInfo(path).path();
}

// "tasks_log.tmp.bak-20261214-093000" for the first copy of its kind taken in
// that second, then the same name with "-2", "-3", ...
QString dated_file_name(const QString& log_path, const QString& kind, const QDateTime& taken,
                        int number) {
    QString name = log_path + u'.' + kind + u'-' + taken.toString(u"yyyyMMdd-HHmmss");
    if (number > 1)
        name += QStringLiteral("-%1").arg(number);
    return name;
}

// The file creation mask may have taken bits the log has; and root saving
// another person's log leaves it theirs.
void keep_owner_and_permissions(int fd, const LogTarget& target) {
    if (!target.exists) {
        give_to_folder_owner(fd, folder_of(target.path));
        return;
    }
    ::fchmod(fd, target.permissions);
    if (::geteuid() == 0)
        std::ignore = ::fchown(fd, target.owner, target.group);
}

// Its rename as a fault of the log's.
std::optional<Fault> renamed_over(const NewFile& file, const std::string& log) {
    const std::optional<RenameFailure> failure = rename_into_place(file, log, Replacing::Allowed);
    if (!failure)
        return std::nullopt;
    if (!failure->name_taken_over)
        return Fault::system(failure->system_error);
    Fault fault = Fault::of(Fault::Kind::NameTakenOver);
    fault.name = QFile::decodeName(file.name.c_str());
    return fault;
}

// Its bytes, synced, and their stamp.
std::optional<Fault> fill(int fd, QByteArrayView bytes, FileStamp& stamp) {
    std::optional<Fault> error;
    if (const int failure = write_all(fd, bytes))
        error = Fault::system(failure);
    if (!error)
        error = sync_file(fd);
    struct stat status {};
    if (!error && ::fstat(fd, &status) != 0)
        error = Fault::system(errno);
    if (!error)
        stamp = stamp_of(status);
    return error;
}

std::function<void()> before_rename;

} // namespace

void BeforeRename::set(std::function<void()> step) {
    before_rename = std::move(step);
}

void BeforeRename::reset() {
    before_rename = nullptr;
}

void BeforeRename::run() {
    if (before_rename)
        before_rename();
}

bool LogReading::read_to_end() const {
    return exists && !whole_log_to_come &&
           (!error || error->kind == Fault::Kind::InvalidUtf8);
}

LogReading read_log(const std::filesystem::path& path, ReadMode mode) {
    const Target<std::filesystem::path> target = find_log_target(path);
    LogReading reading;
    reading.exists = target.exists;
    reading.regular = target.exists && !target.refusal;
    if (target.refusal)
        fail(reading, *target.refusal);
    if (!reading.regular)
        return reading;
    // Opened without blocking, so that a pipe that slipped in cannot hang the
    // program.
    const int fd = ::open(target.path.c_str(), READ_FLAGS);
    if (fd < 0) {
        fail(reading, Fault::system(errno));
        return reading;
    }
    read_open_log(fd, target.path, mode, reading);
    ::close(fd);
    return reading;
}

LogReading read_log(const QString& path, ReadMode mode) {
    return read_log(to_path(path), mode);
}

LogReading read_log_in(const HeldFolder& folder, const std::string& name, ReadMode mode) {
    const OpenedFile file(folder, name);
    LogReading reading;
    reading.exists = !file.missing();
    reading.regular = reading.exists && !file.error();
    if (!reading.exists)
        return reading;
    if (file.error())
        fail(reading, *file.error());
    else
        read_open_log(file.fd(), name, mode, reading);
    return reading;
}

LogReading read_log(PageBuffer bytes, ReadMode mode) {
    LogReading reading;
    reading.exists = true;
    reading.regular = true;
    try {
        if (bytes.size() > mode.newest_bytes) {
            keep_newest_lines(bytes.view(), mode.newest_bytes, mode.not_utf8, reading);
            return reading;
        }
        reading.bytes = std::move(bytes);
        if (mode.index) {
            reading.index = parse_log(reading.bytes.view(), mode.not_utf8);
            settle(mode, reading);
        }
    } catch (const std::bad_alloc&) {
        fail(reading, Fault::of(Fault::Kind::OutOfMemory));
    }
    return reading;
}

bool log_file_exists(const QString& path) {
    return find_log_target(path).exists;
}

bool log_file_exists(const std::filesystem::path& path) {
    return find_log_target(path).exists;
}

// A new file beside the log, with the log's permissions or a new file's,
// renamed over it once whole. Written by hand, as QSaveFile names its file by
// an absolute path, which a folder whose name is not UTF-8 does not survive.
std::optional<Fault> write_log_file(const QString& path, QByteArrayView bytes,
                                    std::optional<FileStamp>* written) {
    const LogTarget target = find_log_target(path);
    if (target.refusal)
        return target.refusal;
    const std::filesystem::path log = to_path(target.path);
    const HeldFolder folder(log.parent_path());
    const std::variant<NewFile, int> created =
        create_in(folder, log.filename(), target.permissions, false);
    if (const int* error = std::get_if<int>(&created))
        return Fault::system(*error);
    const NewFile& file = std::get<NewFile>(created);
    keep_owner_and_permissions(file.fd, target);
    // Taken from the new file itself, so that no other program's file, renamed
    // into place after this one, can pass for it.
    FileStamp stamp;
    std::optional<Fault> error = fill(file.fd, bytes, stamp);
    if (!error) {
        BeforeRename::run();
        error = renamed_over(file, log.filename());
    }
    if (error)
        remove_new_file(file);
    // Its bytes are synced, so closing it can report nothing new.
    ::close(file.fd);
    if (error)
        return error;
    if (written)
        *written = stamp_after_rename(target.path, stamp);
    if (std::optional<Fault> error = sync_open_folder(folder.fd())) {
        error->kind = Fault::Kind::FolderNotDurable;
        return error;
    }
    return std::nullopt;
}

BackupCopy keep_backup_copy(const QString& log_path, const QDateTime& now) {
    return keep_backup_copy(log_path, read_log(log_path, BYTES_ONLY), now);
}

BackupCopy keep_backup_copy(const QString& log_path, const LogReading& source,
                            const QDateTime& now) {
    if (!source.exists)
        return {{}, Fault::system(ENOENT)};
    if (!source.read_to_end())
        return {{}, source.error};
    return keep_dated_copy(log_path, QStringLiteral("bak"), source.bytes.view(),
                           source.permissions, now);
}

BackupCopy keep_dated_copy(const QString& log_path, const QString& kind, QByteArrayView bytes,
                           quint32 permissions, const QDateTime& now) {
    const std::filesystem::path log = to_path(log_path);
    const QString log_name = QFile::decodeName(log.filename().c_str());
    const NameChoice names = [&](int number) -> std::optional<std::string> {
        if (number > MAX_BACKUPS_PER_SECOND)
            return std::nullopt;
        return to_path(dated_file_name(log_name, kind, now, number)).native();
    };
    const HeldFolder folder(log.parent_path());
    // Written under a name of its own and given its dated name only once
    // whole, which it takes only where nothing stands yet: an earlier copy
    // is never replaced, a link of that name never followed.
    const WrittenCopy copy =
        write_new_file(folder, names, bytes, mode_t(permissions & 0666),
                       [&](int fd) { give_to_folder_owner(fd, folder_of(log_path)); });
    if (copy.error)
        return {{}, copy.error};
    const qsizetype slash = log_path.lastIndexOf(u'/');
    return {log_path.left(slash + 1) + QFile::decodeName(copy.name.c_str()), std::nullopt};
}

// "KIND-YYYYMMDD-HHMMSS", maybe with "-N": what dated_file_name puts after
// the log's name and a dot, for copies of any kind.
bool dated_copy_suffix(std::string_view suffix) {
    static const QRegularExpression form(QStringLiteral("^[^./-]+-\\d{8}-\\d{6}(-\\d+)?$"));
    return form.match(QString::fromUtf8(suffix.data(), qsizetype(suffix.size()))).hasMatch();
}

namespace {

void add_copies_beside(const std::filesystem::path& log, std::vector<std::filesystem::path>& copies) {
    const std::string copy = log.filename().native() + ".";
    std::error_code unlisted;
    const std::filesystem::path folder = log.has_parent_path() ? log.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder, unlisted)) {
        const std::string name = entry.path().filename().native();
        if (name.starts_with(copy) && dated_copy_suffix(std::string_view(name).substr(copy.size())))
            copies.push_back(entry.path());
    }
}

} // namespace

// A log reached through a link has copies beside the link, which the
// window and the editor keep there, and may have more beside its target.
FilesBesideLog files_beside_log(const QString& log_path) {
    const std::filesystem::path named = to_path(log_path);
    const std::filesystem::path log = to_path(find_log_target(log_path).path);
    FilesBesideLog files{to_path(lock_file_name_for(log_path)), {}};
    add_copies_beside(log, files.copies);
    if (log != named)
        add_copies_beside(named, files.copies);
    return files;
}

QString lock_file_name_for(const QString& log_path) {
    // A name that leads to no file Pensumo may write gets no lock beside its
    // target, which might be a device anywhere on the system.
    const LogTarget target = find_log_target(log_path);
    const QString lock_beside = target.refusal ? log_path : target.path;
    return QDir::current().relativeFilePath(QFileInfo(lock_beside).absoluteFilePath()) +
           QStringLiteral(".lock");
}

LogDeletion delete_log_file(const QString& path) {
    const LogTarget target = find_log_target(path);
    if (!target.exists)
        return {};
    if (target.refusal)
        return {target.refusal, std::nullopt};
    if (std::optional<Fault> error = delete_if_present(target.path))
        return {std::move(error), std::nullopt};
    return {std::nullopt, sync_folder(folder_of(target.path))};
}

ReplacedLogFile::ReplacedLogFile(const QString& path) {
    const LogTarget target = find_log_target(path);
    if (!target.exists || target.refusal)
        return;
    fd = ::open(to_path(target.path).c_str(), READ_FLAGS);
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        opened_as = stamp_of(status);
}

ReplacedLogFile::~ReplacedLogFile() {
    if (fd >= 0)
        ::close(fd);
}

std::optional<LogReading> ReplacedLogFile::written_since_opened() const {
    struct stat status {};
    if (!opened_as || ::fstat(fd, &status) != 0 ||
        same_but_for_change_time(stamp_of(status), *opened_as))
        return std::nullopt;
    LogReading reading;
    reading.exists = true;
    reading.regular = true;
    read_open_log(fd, {}, BYTES_ONLY, reading);
    return reading;
}
