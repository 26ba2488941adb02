// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_deletion.h"

#include "logfile/folder_sync.h"
#include "logfile/paths.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name that does not exist is no failure.
std::error_code unlink_name(int folder, const std::filesystem::path& name) {
    if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT)
        return {errno, std::generic_category()};
    return {};
}

FileRemover::Remove& current_remove() {
    static FileRemover::Remove remove = unlink_name;
    return remove;
}

Fault errno_fault() {
    return Fault::system(std::error_code(errno, std::generic_category()));
}

// Opens the folder itself, never what a link of its name leads to, so every
// later deletion happens inside it whatever is renamed meanwhile.
std::optional<int> open_own_folder(const QString& folder, Fault& error) {
    const int fd = ::open(to_path(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        return fd;
    const int open_error = errno;
    struct stat status {};
    if (::lstat(to_path(folder).c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        error = Fault::of(Fault::Kind::LinkedFolder);
        error.name = folder;
    } else {
        error = Fault::system(std::error_code(open_error, std::generic_category()));
    }
    return std::nullopt;
}

// Follows a link, so a link counts as what it leads to.
bool names_regular_file(int folder, const char* name) {
    struct stat status {};
    return ::fstatat(folder, name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::error_code FileRemover::remove(int folder, const std::filesystem::path& name) {
    return current_remove()(folder, name);
}

void FileRemover::set_remove(Remove remove) {
    current_remove() = std::move(remove);
}

void FileRemover::reset_remove() {
    current_remove() = unlink_name;
}

std::optional<Fault> delete_if_present(const QString& path) {
    if (const std::error_code failure = FileRemover::remove(AT_FDCWD, to_path(path)))
        return Fault::system(failure);
    return std::nullopt;
}

PictureDeletion delete_picture_files(const QString& folder) {
    PictureDeletion result;
    Fault open_error;
    const std::optional<int> fd = open_own_folder(folder, open_error);
    DIR* listing = fd ? ::fdopendir(*fd) : nullptr;
    if (!listing) {
        result.listing_error = fd ? errno_fault() : open_error;
        if (fd)
            ::close(*fd);
        return result;
    }
    const QString prefix = folder + QLatin1Char('/');
    for (errno = 0; const dirent* entry = ::readdir(listing); errno = 0) {
        const char* name = entry->d_name;
        if (!names_regular_file(*fd, name))
            continue;
        if (const std::error_code failure = FileRemover::remove(*fd, name))
            result.failures.append({prefix + QFile::decodeName(name), Fault::system(failure)});
    }
    if (errno != 0)
        result.listing_error = errno_fault();
    result.sync_error = sync_open_folder(*fd);
    ::closedir(listing);
    return result;
}
