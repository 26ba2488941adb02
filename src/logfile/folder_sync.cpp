// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_sync.h"

#include "logfile/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::optional<QString> sync_folder(const QString& folder) {
    const int fd = ::open(to_path(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    const std::optional<QString> error = sync_open_folder(fd);
    ::close(fd);
    return error;
}

std::optional<QString> sync_open_folder(int fd) {
    // File systems that cannot sync a folder answer EINVAL; on them there is
    // nothing more to do.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return qt_error_string(errno);
    return std::nullopt;
}
