// SPDX-License-Identifier: GPL-3.0-or-later
// Where the log's name leads: the file a chain of links ends in where links
// are trusted, the name itself elsewhere.
#include "log_target.h"

#include "logfile/ownership.h"
#include "logfile/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <system_error>

namespace {

// The same bound the system puts on a chain of links (ELOOP).
constexpr int MAX_LINK_DEPTH = 40;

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

} // namespace

Fault log_not_a_file(const std::filesystem::path& path, mode_t mode) {
    return Fault::not_a_file(QFile::decodeName(path.filename().c_str()), mode);
}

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
        return {*target, true, log_not_a_file(path, status.st_mode)};
    return {*target, true, std::nullopt, status.st_mode & 07777, status.st_uid, status.st_gid};
}

FileStamp stamp_of(const struct stat& status) {
    return {quint64(status.st_dev),       quint64(status.st_ino),
            qint64(status.st_size),       qint64(status.st_mtim.tv_sec),
            qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec),
            qint64(status.st_ctim.tv_nsec)};
}

bool same_but_for_change_time(const FileStamp& one, const FileStamp& other) {
    return one.device == other.device && one.inode == other.inode && one.size == other.size &&
           one.modified_seconds == other.modified_seconds &&
           one.modified_nanoseconds == other.modified_nanoseconds;
}

LogTarget find_log_target(const QString& path) {
    Target<std::filesystem::path> target = find_log_target(to_path(path));
    return {QFile::decodeName(target.path.c_str()),
            target.exists,
            std::move(target.refusal),
            target.permissions,
            target.owner,
            target.group};
}

QString folder_of(const QString& path) {
    return QFileInfo(path).path();
}

bool log_file_exists(const QString& path) {
    return find_log_target(path).exists;
}

bool log_file_exists(const std::filesystem::path& path) {
    return find_log_target(path).exists;
}

QString lock_file_name_for(const QString& log_path) {
    // A name that leads to no file Pensumo may write gets no lock beside its
    // target, which might be a device anywhere on the system.
    const LogTarget target = find_log_target(log_path);
    const QString lock_beside = target.refusal ? log_path : target.path;
    return QDir::current().relativeFilePath(QFileInfo(lock_beside).absoluteFilePath()) +
           QStringLiteral(".lock");
}
