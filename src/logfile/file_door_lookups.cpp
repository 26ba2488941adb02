// SPDX-License-Identifier: GPL-3.0-or-later
// What the door looks up and opens without writing: who else may write a
// folder, folders held open, what stands under a name, files opened for
// reading, and the places no other user can change.
#include "file_door.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace {

// Without blocking, so that a pipe that slipped in cannot hang the program,
// and never through a link at the last step.
constexpr int READ_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;

// The password and group databases are walked with calls that share one
// position in the process.
std::mutex user_database;

// Whether anyone but `user` belongs to `group`, as a listed member or by
// their own primary group. A group the system cannot name counts as shared.
bool group_has_other_member(gid_t group, uid_t user) {
    const std::lock_guard<std::mutex> lock(user_database);
    const struct group* entry = ::getgrgid(group);
    if (!entry)
        return true;
    for (char** member = entry->gr_mem; *member; ++member) {
        const passwd* account = ::getpwnam(*member);
        if (!account || account->pw_uid != user)
            return true;
    }
    bool shared = false;
    ::setpwent();
    while (const passwd* account = ::getpwent()) {
        if (account->pw_gid == group && account->pw_uid != user) {
            shared = true;
            break;
        }
    }
    ::endpwent();
    return shared;
}

bool others_may_write(const struct stat& folder) {
    return (folder.st_mode & S_IWOTH) != 0 ||
           ((folder.st_mode & S_IWGRP) != 0 && group_has_other_member(folder.st_gid, ::geteuid()));
}

} // namespace

Fault not_a_regular_file(const std::string& name, mode_t mode) {
    Fault fault = Fault::not_a_file(QFile::decodeName(name.c_str()), mode);
    if (S_ISLNK(mode))
        fault.kind = Fault::Kind::OwnFileLinked;
    return fault;
}

bool only_owner_writes(const struct stat& folder) {
    return folder.st_uid == ::geteuid() && !others_may_write(folder);
}

HeldFolder::HeldFolder(const std::filesystem::path& path)
    : name(path.empty() ? std::filesystem::path(".") : path) {
    descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        failure = errno;
}

HeldFolder::HeldFolder(const HeldFolder& parent, const std::string& folder)
    : name(parent.path() / folder) {
    descriptor = ::openat(parent.fd(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        failure = errno;
}

HeldFolder::HeldFolder(int fd, std::filesystem::path path)
    : descriptor(fd)
    , failure(fd < 0 ? EBADF : 0)
    , name(std::move(path)) {}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1))
    , failure(other.failure)
    , name(std::move(other.name)) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        failure = other.failure;
        name = std::move(other.name);
    }
    return *this;
}

HeldFolder::~HeldFolder() {
    if (descriptor >= 0)
        ::close(descriptor);
}

std::filesystem::path HeldFolder::through_descriptor() const {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

bool HeldFolder::trusted() const {
    struct stat status {};
    return descriptor >= 0 && ::fstat(descriptor, &status) == 0 && only_owner_writes(status);
}

std::variant<struct stat, int> status_in(const HeldFolder& folder, const std::string& name) {
    struct stat status {};
    if (::fstatat(folder.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return status;
}

OpenedFile::OpenedFile(const HeldFolder& folder, const std::string& name) {
    if (folder.error()) {
        refusal = Fault::system(folder.error());
        return;
    }
    descriptor = ::openat(folder.fd(), name.c_str(), READ_FLAGS);
    if (descriptor < 0) {
        const int error = errno;
        const std::variant<struct stat, int> standing = status_in(folder, name);
        if (error == ENOENT)
            absent = true;
        else if (const struct stat* status = std::get_if<struct stat>(&standing);
                 error == ELOOP && status)
            refusal = not_a_regular_file(name, status->st_mode);
        else
            refusal = Fault::system(error);
        return;
    }
    if (::fstat(descriptor, &opened) != 0)
        refusal = Fault::system(errno);
    else if (!S_ISREG(opened.st_mode))
        refusal = not_a_regular_file(name, opened.st_mode);
    if (refusal) {
        ::close(descriptor);
        descriptor = -1;
    }
}

OpenedFile::~OpenedFile() {
    if (descriptor >= 0)
        ::close(descriptor);
}

SmallFile read_small_file(int fd, const std::string& name, qint64 max_bytes) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return {true, {}, Fault::system(errno)};
    Fault too_large = Fault::too_large(status.st_size);
    too_large.name = QFile::decodeName(name.c_str());
    // Told by its size before a byte is read, a sparse file of gigabytes too.
    if (status.st_size > max_bytes)
        return {true, {}, too_large};
    // One more byte than allowed tells a file that grew since it was looked at.
    QByteArray bytes(std::min<qint64>(status.st_size, max_bytes) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size() && bytes.size() <= max_bytes)
            bytes.resize(std::min<qint64>(2 * bytes.size(), max_bytes + 1));
        if (done == bytes.size())
            break;
        const ssize_t got = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {true, {}, Fault::system(errno)};
        if (got == 0)
            break;
        done += got;
    }
    if (done > max_bytes) {
        too_large.number = std::max<qint64>(status.st_size, done);
        return {true, {}, too_large};
    }
    bytes.truncate(done);
    return {true, bytes, std::nullopt};
}

SmallFile read_small_file(const HeldFolder& folder, const std::string& name, qint64 max_bytes) {
    const OpenedFile file(folder, name);
    if (file.missing())
        return {};
    if (file.error())
        return {true, {}, file.error()};
    return read_small_file(file.fd(), name, max_bytes);
}

bool safe_from_other_users(const std::filesystem::path& path) {
    std::error_code unresolved;
    const std::filesystem::path whole = std::filesystem::canonical(path, unresolved);
    if (unresolved)
        return false;
    std::filesystem::path folder;
    for (const std::filesystem::path& part : whole) {
        folder /= part;
        struct stat status {};
        if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
        if (status.st_uid != 0 && status.st_uid != ::geteuid())
            return false;
        // In a sticky folder, only a name's owner may rename or remove it.
        if (others_may_write(status) && (status.st_mode & S_ISVTX) == 0)
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> temporary_place() {
    for (const char* variable : {"TMPDIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(variable);
        if (value && std::filesystem::path(value).is_absolute() && safe_from_other_users(value))
            return std::filesystem::path(value);
    }
    if (safe_from_other_users("/tmp"))
        return std::filesystem::path("/tmp");
    return std::nullopt;
}
