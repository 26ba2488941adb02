// SPDX-License-Identifier: GPL-3.0-or-later
#include "ownership.h"

#include "logfile/file_door.h"
#include "logfile/paths.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// Whose the folder is, when that is someone else than root running us.
std::optional<struct stat> foreign_folder(const QString& folder) {
    struct stat status {};
    if (::geteuid() != 0 || ::stat(to_path(folder).c_str(), &status) != 0 || status.st_uid == 0)
        return std::nullopt;
    return status;
}

} // namespace

void give_to_folder_owner(const QString& created) {
    if (const std::optional<struct stat> folder = foreign_folder(QFileInfo(created).path()))
        std::ignore = ::lchown(to_path(created).c_str(), folder->st_uid, folder->st_gid);
}

void give_to_folder_owner(int fd, const QString& folder) {
    if (const std::optional<struct stat> owner = foreign_folder(folder))
        std::ignore = ::fchown(fd, owner->st_uid, owner->st_gid);
}

bool links_trusted_in(const std::filesystem::path& folder) {
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && only_owner_writes(status);
}

std::optional<uid_t> other_users_folder(const QString& folder) {
    if (const std::optional<struct stat> status = foreign_folder(folder))
        return status->st_uid;
    return std::nullopt;
}

QString user_name(uid_t user) {
    const passwd* entry = ::getpwuid(user);
    return entry ? QFile::decodeName(entry->pw_name) : QString::number(user);
}
