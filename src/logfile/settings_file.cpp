// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"

#include "logfile/file_door.h"
#include "logfile/ownership.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::filesystem::path> settings_file(const char* home, const char* config_home) {
    const std::filesystem::path name("pensumo/bericht.conf");
    if (config_home && std::filesystem::path(config_home).is_absolute())
        return (std::filesystem::path(config_home) / name).lexically_normal();
    if (!home || !std::filesystem::path(home).is_absolute())
        return std::nullopt;
    return (std::filesystem::path(home) / ".config" / name).lexically_normal();
}

std::optional<std::filesystem::path> settings_file() {
    return settings_file(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
}

SettingsFileContent read_settings_file(const std::filesystem::path& path) {
    const bool follow = links_trusted_in(path.parent_path());
    struct stat status {};
    if ((follow ? ::stat : ::lstat)(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return {true, {}, Fault::system(errno)};
    }
    if (!S_ISREG(status.st_mode))
        return {true,
                {},
                Fault::not_a_file(QFile::decodeName(path.filename().c_str()), status.st_mode)};
    if (status.st_size > MAX_SETTINGS_BYTES)
        return {true, {}, Fault::too_large(status.st_size)};
    // Checked again on what was opened: another file may have taken the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                            (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return {true, {}, Fault::system(errno)};
    const SmallFile read = read_small_file(fd, path.filename().native(), MAX_SETTINGS_BYTES);
    ::close(fd);
    return {read.exists, read.bytes, read.error};
}
