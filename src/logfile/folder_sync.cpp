// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_sync.h"

#include "logfile/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::optional<Fault> sync_folder(const QString& folder) {
    return sync_folder(to_path(folder));
}

std::optional<Fault> sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fault::system(errno);
    const std::optional<Fault> error = sync_open_folder(fd);
    ::close(fd);
    return error;
}

std::optional<Fault> sync_open_folder(int fd) {
    // File systems that cannot sync a folder answer EINVAL; on them there is
    // nothing more to do.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return Fault::system(errno);
    return std::nullopt;
}
