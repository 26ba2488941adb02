// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_file.h"

#include "logfile/file_deletion.h"
#include "logfile/file_door.h"
#include "logfile/folder_sync.h"
#include "logfile/indexed_reading.h"
#include "logfile/ownership.h"
#include "logfile/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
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

// Reads `size` bytes from `offset` of an open regular file, or as many as are
// there.
std::optional<Fault> read_at(int fd, qint64 offset, qint64 size, PageBuffer& bytes) {
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return Fault::of(Fault::Kind::OutOfMemory);
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t count =
            ::pread(fd, bytes.data() + done, std::size_t(size - done), offset + done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Fault::system(errno);
        if (count == 0)
            break;
        done += count;
    }
    // Cut short from outside meanwhile: what is there is the file.
    bytes.truncate(done);
    return std::nullopt;
}

enum class Indexing { Later, WhileReading };

// Of a file longer than `at_most` bytes only its last `at_most` are read. The
// open file is checked once more: a pipe may have slipped in after the check.
std::optional<Fault> read_open_file(int fd, const std::filesystem::path& path, qint64 at_most,
                                    LogFileContent& content, Indexing indexing = Indexing::Later) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return Fault::system(errno);
    if (!S_ISREG(status.st_mode))
        return not_a_file(path, status.st_mode);
    content.stamp = stamp_of(status);
    content.permissions = status.st_mode & 07777;
    if (status.st_size > MAX_LOG_BYTES)
        return Fault::too_large(status.st_size);
    content.whole = status.st_size <= at_most;
    const qint64 size = std::min<qint64>(status.st_size, at_most);
    if (indexing == Indexing::WhileReading && content.whole) {
        IndexedReading indexed = read_and_index(fd, size, content.bytes);
        content.index = std::move(indexed.index);
        // Cut short from outside meanwhile, it is read as it is now.
        if (indexed.error || content.index)
            return indexed.error;
    }
    return read_at(fd, status.st_size - size, size, content.bytes);
}

// Opened without blocking, so that such a pipe cannot hang the program.
std::optional<Fault> read_regular_file(const std::filesystem::path& path, qint64 at_most,
                                       LogFileContent& content, Indexing indexing) {
    const int fd = ::open(path.c_str(), READ_FLAGS);
    if (fd < 0)
        return Fault::system(errno);
    const std::optional<Fault> error = read_open_file(fd, path, at_most, content, indexing);
    ::close(fd);
    return error;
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

LogFileContent read_log_file(const std::filesystem::path& path) {
    return read_newest_bytes(path, MAX_LOG_BYTES);
}

LogFileContent read_log_file(const QString& path) {
    return read_log_file(to_path(path));
}

LogFileContent read_newest_bytes(const QString& path, qsizetype wanted) {
    return read_newest_bytes(to_path(path), wanted);
}

namespace {

LogFileContent read_log_target(const std::filesystem::path& path, qsizetype wanted,
                               Indexing indexing) {
    const Target<std::filesystem::path> target = find_log_target(path);
    LogFileContent content;
    content.exists = target.exists;
    if (!target.exists)
        return content;
    content.regular = !target.refusal;
    content.error = target.refusal ? target.refusal
                                   : read_regular_file(target.path, wanted, content, indexing);
    return content;
}

} // namespace

LogFileContent read_newest_bytes(const std::filesystem::path& path, qsizetype wanted) {
    return read_log_target(path, wanted, Indexing::Later);
}

LogFileContent read_log_file_in(const HeldFolder& folder, const std::string& name) {
    const OpenedFile file(folder, name);
    LogFileContent content;
    content.exists = !file.missing();
    content.regular = !file.error();
    if (!content.exists)
        return content;
    content.error = file.error() ? file.error()
                                 : read_open_file(file.fd(), name, MAX_LOG_BYTES, content);
    return content;
}

LogFileContent read_indexed_log_file(const std::filesystem::path& path) {
    return read_log_target(path, MAX_LOG_BYTES, Indexing::WhileReading);
}

LogFileContent read_indexed_log_file(const QString& path) {
    return read_indexed_log_file(to_path(path));
}

namespace {

LogReading newest_lines_of(const LogFileContent& end_of_file) {
    // Its first byte only tells whether the next one starts a line.
    NewestLines newest =
        newest_lines(end_of_file.bytes.view(), end_of_file.bytes.size() - 1);
    LogReading reading;
    reading.exists = true;
    reading.bytes = std::move(newest.bytes);
    reading.index = std::move(newest.parsed);
    reading.whole_log_to_come = true;
    return reading;
}

} // namespace

LogReading index_log_file(LogFileContent content) {
    if (!content.whole && !content.error)
        return newest_lines_of(content);
    LogReading reading;
    reading.exists = content.exists;
    if (content.error) {
        reading.error = content.error;
        // A directory or other special file is never replaced by a save.
        reading.keeps_unloaded_data = content.regular;
        return reading;
    }
    try {
        reading.index = content.index ? std::move(*content.index) : parse_log(content.bytes.view());
    } catch (const std::bad_alloc&) {
        // The window may already show the newest lines; a save of those alone
        // would lose the rest, so the file counts as not read at all.
        reading.error = Fault::of(Fault::Kind::OutOfMemory);
        reading.keeps_unloaded_data = true;
        return reading;
    }
    if (reading.index.invalid_line) {
        reading.error = Fault::of(Fault::Kind::InvalidUtf8);
        reading.error->number = *reading.index.invalid_line;
    }
    reading.keeps_unloaded_data = reading.error || reading.index.skipped_lines > 0;
    reading.bytes = std::move(content.bytes);
    return reading;
}

LogReading load_log_file(const std::filesystem::path& path) {
    return index_log_file(read_indexed_log_file(path));
}

LogReading load_log_file(const QString& path) {
    return load_log_file(to_path(path));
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
    return keep_backup_copy(log_path, read_log_file(log_path), now);
}

BackupCopy keep_backup_copy(const QString& log_path, const LogFileContent& source,
                            const QDateTime& now) {
    if (!source.exists)
        return {{}, Fault::system(ENOENT)};
    if (source.error)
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

std::optional<LogFileContent> ReplacedLogFile::written_since_opened() const {
    struct stat status {};
    if (!opened_as || ::fstat(fd, &status) != 0 ||
        same_but_for_change_time(stamp_of(status), *opened_as))
        return std::nullopt;
    LogFileContent content;
    content.exists = true;
    content.regular = true;
    content.error = read_open_file(fd, {}, MAX_LOG_BYTES, content);
    return content;
}
