// SPDX-License-Identifier: GPL-3.0-or-later
#include "new_file.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Random names that are all taken point at something else than chance.
constexpr int MAX_NAME_ATTEMPTS = 100;

std::filesystem::path random_name_beside(const std::filesystem::path& target, bool hidden) {
    char suffix[10];
    std::snprintf(suffix, sizeof suffix, ".%08x", QRandomGenerator::global()->generate());
    const std::string name = (hidden ? "." : "") + target.filename().native() + suffix;
    return target.has_parent_path() ? target.parent_path() / name : std::filesystem::path(name);
}

} // namespace

std::variant<NewFile, int> create_beside(const std::filesystem::path& target, mode_t mode,
                                         bool hidden) {
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
        const std::filesystem::path name = random_name_beside(target, hidden);
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return NewFile{fd, name};
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

std::filesystem::path through_descriptor(const NewFile& file) {
    return "/proc/self/fd/" + std::to_string(file.fd);
}

int sync_contents(int fd) {
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

namespace {

bool still_named(const NewFile& file) {
    struct stat made {};
    struct stat named {};
    return ::fstat(file.fd, &made) == 0 && ::lstat(file.name.c_str(), &named) == 0 &&
           named.st_dev == made.st_dev && named.st_ino == made.st_ino;
}

} // namespace

void remove_new_file(const NewFile& file) {
    if (still_named(file))
        ::unlink(file.name.c_str());
}

std::optional<RenameFailure> rename_over(const NewFile& file, const std::filesystem::path& target) {
    if (!still_named(file))
        return RenameFailure{0, true};
    if (::rename(file.name.c_str(), target.c_str()) != 0)
        return RenameFailure{errno, false};
    return std::nullopt;
}
