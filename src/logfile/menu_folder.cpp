// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu_folder.h"

#include "logfile/ownership.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Only the owner may read the log; the folders above keep the usual mode.
constexpr mode_t FOLDER_MODE = 0700;
constexpr mode_t PARENT_MODE = 0777;

// Compared by device and inode, so a link to the root counts as the root.
bool is_root(const std::filesystem::path& folder) {
    struct stat root {};
    struct stat status {};
    return ::stat("/", &root) == 0 && ::stat(folder.c_str(), &status) == 0 &&
           root.st_dev == status.st_dev && root.st_ino == status.st_ino;
}

FolderFailure not_made(const std::filesystem::path& folder, int error) {
    return {FolderFailure::Kind::NotMade, folder, qt_error_string(error)};
}

// One step of the way down: a folder that is there, or is made now.
std::optional<FolderFailure> make_one(const std::filesystem::path& folder, mode_t mode) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return not_made(folder, errno);
        if (is_root(folder.parent_path()))
            return FolderFailure{FolderFailure::Kind::AtRoot, folder, {}};
        const std::optional<uid_t> other_user =
            other_users_folder(QFile::decodeName(folder.parent_path().c_str()));
        if (other_user)
            return FolderFailure{FolderFailure::Kind::InOtherUsersFolder, folder,
                                 user_name(*other_user)};
        // EEXIST: made meanwhile, or a dangling link; the check below tells.
        if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST)
            return not_made(folder, errno);
        if (::stat(folder.c_str(), &status) != 0)
            return not_made(folder, errno);
    }
    if (!S_ISDIR(status.st_mode))
        return not_made(folder, ENOTDIR);
    return std::nullopt;
}

} // namespace

MenuFolder menu_folder(const char* home, const char* data_home) {
    if (data_home && std::filesystem::path(data_home).is_absolute())
        return {(std::filesystem::path(data_home) / "pensumo").lexically_normal(), std::nullopt};
    if (!home)
        return {{}, MenuFolder::Missing::HomeUnset};
    if (*home == '\0')
        return {{}, MenuFolder::Missing::HomeEmpty};
    if (!std::filesystem::path(home).is_absolute())
        return {{}, MenuFolder::Missing::HomeRelative};
    return {(std::filesystem::path(home) / ".local/share/pensumo").lexically_normal(),
            std::nullopt};
}

MenuFolder menu_folder() {
    return menu_folder(std::getenv("HOME"), std::getenv("XDG_DATA_HOME"));
}

std::optional<FolderFailure> make_menu_folder(const std::filesystem::path& folder) {
    // Nearly always there already: one look and done.
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return std::nullopt;
    std::filesystem::path above;
    for (const std::filesystem::path& part : folder.relative_path()) {
        above = above.empty() ? folder.root_path() / part : above / part;
        const mode_t mode = above == folder ? FOLDER_MODE : PARENT_MODE;
        if (std::optional<FolderFailure> failure = make_one(above, mode))
            return failure;
    }
    return std::nullopt;
}
