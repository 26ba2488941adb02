// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_file.h"

#include "logfile/folder_sync.h"

#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int NAME_ATTEMPTS = 100;

std::filesystem::path folder_of(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// stat follows every link and opens nothing, so a pipe cannot block it. A
// name that leads nowhere (nothing there yet, a dangling link, a loop of
// links) holds nothing to destroy, and one that cannot be looked up cannot be
// written either.
std::optional<OutputFailure> refusal(const std::filesystem::path& path,
                                     const std::optional<FileStamp>& kept) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        OutputFailure failure{OutputFailure::Step::NotAFile};
        failure.found = Fault::found_by(status.st_mode);
        return failure;
    }
    if (kept && quint64(status.st_dev) == kept->device && quint64(status.st_ino) == kept->inode)
        return OutputFailure{OutputFailure::Step::KeptFile};
    return std::nullopt;
}

// O_EXCL, so that no other file is ever taken over; mkstemp would give 0600.
std::optional<OutputFailure> create_beside(const std::filesystem::path& path,
                                           std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        const std::string suffix = std::to_string(QRandomGenerator::global()->generate());
        temporary = folder_of(path) / ("." + path.filename().native() + "." + suffix);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (errno != EEXIST)
            return OutputFailure{OutputFailure::Step::Create, errno, 0};
    }
    return OutputFailure{OutputFailure::Step::Create, EEXIST, 0};
}

// The library writes the file by its name, so it is opened again to sync it.
int sync_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

std::optional<OutputFailure> publish(const std::filesystem::path& temporary,
                                     const std::filesystem::path& path) {
    if (const int error = sync_file(temporary))
        return OutputFailure{OutputFailure::Step::Sync, error, 0};
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return OutputFailure{OutputFailure::Step::Rename, errno, 0};
    return std::nullopt;
}

} // namespace

std::optional<OutputFailure> write_into_place(const std::filesystem::path& path,
                                              const std::optional<FileStamp>& kept,
                                              const OutputWriter& write) {
    if (std::optional<OutputFailure> refused = refusal(path, kept))
        return refused;
    std::filesystem::path temporary;
    if (std::optional<OutputFailure> failure = create_beside(path, temporary))
        return failure;
    std::optional<OutputFailure> failure = write(temporary);
    if (!failure)
        failure = publish(temporary, path);
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    // The file is whole under its name by now; a folder that cannot be synced
    // only makes the new name less sure to survive a power cut, and a report
    // can be written again.
    std::ignore = sync_folder(folder_of(path));
    return std::nullopt;
}
