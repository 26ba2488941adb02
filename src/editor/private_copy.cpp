// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_copy.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::filesystem::path temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    if (folder && std::filesystem::path(folder).is_absolute())
        return folder;
    return "/tmp";
}

// errno, or 0.
int write_all(int fd, QByteArrayView bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? errno : ENOSPC;
        done += count;
    }
    return 0;
}

// The file mode creation mask may take bits, never add them: read and
// write for the owner are set explicitly.
int fill(const std::filesystem::path& path, QByteArrayView bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = ::fchmod(fd, 0600) == 0 ? write_all(fd, bytes) : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

PrivateCopy::PrivateCopy(QByteArrayView bytes, const std::filesystem::path& name) {
    std::string pattern = (temporary_folder() / "pensumo-bearbeiten-XXXXXX").native();
    if (!::mkdtemp(pattern.data())) {
        failure = errno;
        return;
    }
    folder = pattern;
    path = folder / name;
    failure = fill(path, bytes);
}

PrivateCopy::~PrivateCopy() {
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}
