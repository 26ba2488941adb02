// SPDX-License-Identifier: GPL-3.0-or-later
// What the door makes: new files, their renames into place, private
// folders, and the only writing to a path in the programs.
#include "file_door.h"

#include "logfile/folder_sync.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// Random names that are all taken point at something else than chance.
constexpr int MAX_NAME_ATTEMPTS = 100;
constexpr int WRITE_FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

std::string random_suffix(int length) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(std::size_t(length), 'x');
    for (char& letter : suffix)
        letter = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

bool same_file(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool still_named(const NewFile& file) {
    struct stat made {};
    struct stat named {};
    return ::fstat(file.fd, &made) == 0 &&
           ::fstatat(file.folder, file.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           same_file(made, named);
}

// renameat2 with RENAME_NOREPLACE, or, on a file system without it, a new
// hard link, which never replaces either, and the old name's removal.
int rename_without_replacing(int folder, const std::string& from, const std::string& to) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0)
        return errno;
    ::unlinkat(folder, from.c_str(), 0);
    return 0;
}

// A file just made: filled, synced and closed, or removed. Gives errno or 0.
int fill_and_sync(const NewFile& file, QByteArrayView bytes) {
    int error = write_all(file.fd, bytes);
    if (error == 0)
        error = sync_contents(file.fd);
    return error;
}

std::optional<Fault> folder_synced(const HeldFolder& folder) {
    std::optional<Fault> error = sync_open_folder(folder.fd());
    if (error)
        error->kind = Fault::Kind::FolderNotDurable;
    return error;
}

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

int write_all(int fd, QByteArrayView bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        // A write cut short sets no error; the next one says why, as ENOSPC
        // on a full disk.
        if (count <= 0)
            return count < 0 ? errno : ENOSPC;
        done += count;
    }
    return 0;
}

std::variant<NewFile, int> create_in(const HeldFolder& folder, const std::string& target,
                                     mode_t mode, bool hidden) {
    if (folder.error())
        return folder.error();
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
        const std::string name =
            (hidden ? "." : "") + std::filesystem::path(target).filename().native() + "." +
            random_suffix(8);
        const int fd = ::openat(folder.fd(), name.c_str(), WRITE_FLAGS, mode);
        if (fd >= 0)
            return NewFile{fd, folder.fd(), name};
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

std::filesystem::path through_descriptor(const NewFile& file) {
    return "/proc/self/fd/" + std::to_string(file.fd);
}

bool open_new_file(QFile& device, const std::filesystem::path& named) {
    const std::string number = named.filename().native();
    const bool all_digits =
        !number.empty() &&
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (named.parent_path() != "/proc/self/fd" || !all_digits || number.size() > 9)
        return false;
    return device.open(std::stoi(number), QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
}

int sync_contents(int fd) {
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

std::optional<RenameFailure> rename_into_place(const NewFile& file, const std::string& target,
                                               Replacing replacing) {
    if (!still_named(file))
        return RenameFailure{0, true};
    const int error =
        replacing == Replacing::Never
            ? rename_without_replacing(file.folder, file.name, target)
            : (::renameat(file.folder, file.name.c_str(), file.folder, target.c_str()) == 0 ? 0
                                                                                           : errno);
    if (error != 0)
        return RenameFailure{error, false};
    return std::nullopt;
}

void remove_new_file(const NewFile& file) {
    if (still_named(file))
        ::unlinkat(file.folder, file.name.c_str(), 0);
}

std::optional<Fault> write_whole_file(const HeldFolder& folder, const std::string& name,
                                      QByteArrayView bytes, mode_t mode,
                                      const std::function<void(int fd)>& prepare) {
    const std::variant<struct stat, int> standing = status_in(folder, name);
    if (const struct stat* status = std::get_if<struct stat>(&standing);
        status && !S_ISREG(status->st_mode))
        return not_a_regular_file(name, status->st_mode);
    if (const int* error = std::get_if<int>(&standing); error && *error != ENOENT)
        return Fault::system(*error);
    const std::variant<NewFile, int> created = create_in(folder, name, mode, true);
    if (const int* error = std::get_if<int>(&created))
        return Fault::system(*error);
    const NewFile& file = std::get<NewFile>(created);
    if (prepare)
        prepare(file.fd);
    int error = fill_and_sync(file, bytes);
    std::optional<RenameFailure> renamed;
    if (error == 0)
        renamed = rename_into_place(file, name, Replacing::Allowed);
    if (error != 0 || renamed)
        remove_new_file(file);
    ::close(file.fd);
    if (renamed && renamed->name_taken_over)
        return Fault::of(Fault::Kind::NameTakenOver);
    if (renamed)
        error = renamed->system_error;
    if (error != 0)
        return Fault::system(error);
    return folder_synced(folder);
}

WrittenCopy write_new_file(const HeldFolder& folder, const NameChoice& names, QByteArrayView bytes,
                           mode_t mode, const std::function<void(int fd)>& before_rename) {
    const std::optional<std::string> first = names(1);
    if (!first)
        return {{}, Fault::of(Fault::Kind::NoFreeBackupName)};
    const std::variant<NewFile, int> created = create_in(folder, *first, mode, true);
    if (const int* error = std::get_if<int>(&created))
        return {{}, Fault::system(*error)};
    const NewFile& file = std::get<NewFile>(created);
    if (before_rename)
        before_rename(file.fd);
    WrittenCopy copy;
    if (const int error = fill_and_sync(file, bytes))
        copy.error = Fault::system(error);
    for (int number = 1; !copy.error; ++number) {
        const std::optional<std::string> name = names(number);
        if (!name) {
            copy.error = Fault::of(Fault::Kind::NoFreeBackupName);
            break;
        }
        const std::optional<RenameFailure> failure =
            rename_into_place(file, *name, Replacing::Never);
        if (!failure) {
            copy.name = *name;
            break;
        }
        if (failure->name_taken_over)
            copy.error = Fault::of(Fault::Kind::NameTakenOver);
        else if (failure->system_error != EEXIST)
            copy.error = Fault::system(failure->system_error);
    }
    if (copy.error)
        remove_new_file(file);
    ::close(file.fd);
    if (copy.error)
        return copy;
    // A copy its folder may forget is no copy to rely on.
    if (std::optional<Fault> error = sync_open_folder(folder.fd())) {
        ::unlinkat(folder.fd(), copy.name.c_str(), 0);
        return {{}, error};
    }
    return copy;
}

int hold_name(const HeldFolder& folder, const std::string& name, mode_t mode) {
    if (folder.error())
        return folder.error();
    const int fd = ::openat(folder.fd(), name.c_str(), WRITE_FLAGS, mode);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

PrivateFolder::PrivateFolder(const HeldFolder& parent_folder, const std::string& prefix)
    : parent(parent_folder.fd())
    , parent_path(parent_folder.path()) {
    if (parent_folder.error()) {
        failure = parent_folder.error();
        return;
    }
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS && own_name.empty(); ++attempt) {
        const std::string name = prefix + random_suffix(6);
        if (::mkdirat(parent, name.c_str(), 0700) == 0)
            own_name = name;
        else if (errno != EEXIST)
            break;
    }
    if (own_name.empty()) {
        failure = errno;
        return;
    }
    const int fd = ::openat(parent, own_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    // Another user who may write the parent could have put a folder of
    // their own under the name since it was made.
    if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_uid != ::geteuid()) {
        failure = fd < 0 ? errno : EEXIST;
        if (fd >= 0)
            ::close(fd);
        own_name.clear();
        return;
    }
    ::fchmod(fd, 0700);
    folder = HeldFolder(fd, parent_path / own_name);
}

PrivateFolder::~PrivateFolder() {
    if (folder.fd() >= 0)
        remove_private_folder(parent, own_name.c_str(), folder.fd());
}

void remove_private_folder(int parent_fd, const char* name, int fd) {
    alignas(dirent64) char entries[4096];
    // A file made meanwhile is found in the next pass.
    for (int pass = 0; pass < 8; ++pass) {
        ::lseek(fd, 0, SEEK_SET);
        bool left = false;
        ssize_t count = 0;
        while ((count = ::getdents64(fd, entries, sizeof entries)) > 0) {
            for (ssize_t at = 0; at < count;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                at += entry->d_reclen;
                if (is_dot_or_dot_dot(entry->d_name))
                    continue;
                left = true;
                if (::unlinkat(fd, entry->d_name, 0) != 0 && errno == EISDIR)
                    ::unlinkat(fd, entry->d_name, AT_REMOVEDIR);
            }
        }
        if (!left)
            break;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::fstatat(parent_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlinkat(parent_fd, name, AT_REMOVEDIR);
}
