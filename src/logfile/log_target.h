// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the log's files share inside this library: where the log's name
// leads, its stamp, and the reading of an open log.

#include "logfile/log_file.h"

#include <QString>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

// Without blocking, so that a pipe that slipped in cannot hang the program,
// and never through a link at the last step.
constexpr int READ_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;

// What the log's name leads to. Only a regular file may be read, replaced or
// deleted: a device, a pipe or a folder behind the name is never touched.
template <typename Path> struct Target {
    Path path;
    bool exists = false;
    std::optional<Fault> refusal;
    // Of a regular file, which its replacement keeps.
    mode_t permissions = 0666;
    uid_t owner = 0;
    gid_t group = 0;
};
using LogTarget = Target<QString>;

Target<std::filesystem::path> find_log_target(const std::filesystem::path& path);
// For the functions that write, which name files as Qt does.
LogTarget find_log_target(const QString& path);

Fault log_not_a_file(const std::filesystem::path& path, mode_t mode);
FileStamp stamp_of(const struct stat& status);
// The same file with the same bytes, whatever its change time, which a rename
// or a new link count sets.
bool same_but_for_change_time(const FileStamp& one, const FileStamp& other);
// The folder a file lies in, as a name relative to the working folder where
// the file's name is.
QString folder_of(const QString& path);

// Reads the log open as `fd` into `reading` as `mode` says; a fault ends
// the reading with none of its bytes.
void read_open_log(int fd, const std::filesystem::path& path, const ReadMode& mode,
                   LogReading& reading);
