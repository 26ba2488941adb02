// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_file.h"

#include "logfile/file_deletion.h"
#include "logfile/file_door.h"
#include "logfile/folder_sync.h"
#include "logfile/log_target.h"
#include "logfile/ownership.h"
#include "logfile/paths.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// The rename gave the file a new change time; taken again, unless another
// file stands under the name by now, which then counts as an outside change.
FileStamp stamp_after_rename(const QString& path, const FileStamp& renamed) {
    struct stat status {};
    if (::stat(to_path(path).c_str(), &status) != 0)
        return renamed;
    const FileStamp now = stamp_of(status);
    return same_but_for_change_time(now, renamed) ? now : renamed;
}

std::optional<Fault> sync_file(int fd) {
    if (::fdatasync(fd) != 0)
        return Fault::system(errno);
    return std::nullopt;
}

// The file creation mask may have taken bits the log has; and root saving
// another person's log leaves it theirs.
void keep_owner_and_permissions(int fd, const LogTarget& target) {
    if (!target.exists) {
        give_to_folder_owner(fd, folder_of(target.path));
        return;
    }
    ::fchmod(fd, target.permissions);
    if (::geteuid() == 0)
        std::ignore = ::fchown(fd, target.owner, target.group);
}

// Its rename as a fault of the log's.
std::optional<Fault> renamed_over(const NewFile& file, const std::string& log) {
    const std::optional<RenameFailure> failure = rename_into_place(file, log, Replacing::Allowed);
    if (!failure)
        return std::nullopt;
    if (!failure->name_taken_over)
        return Fault::system(failure->system_error);
    Fault fault = Fault::of(Fault::Kind::NameTakenOver);
    fault.name = QFile::decodeName(file.name.c_str());
    return fault;
}

// Its bytes, synced, and their stamp.
std::optional<Fault> fill(int fd, QByteArrayView bytes, FileStamp& stamp) {
    std::optional<Fault> error;
    if (const int failure = write_all(fd, bytes))
        error = Fault::system(failure);
    if (!error)
        error = sync_file(fd);
    struct stat status {};
    if (!error && ::fstat(fd, &status) != 0)
        error = Fault::system(errno);
    if (!error)
        stamp = stamp_of(status);
    return error;
}

std::function<void()> before_rename;

} // namespace

void BeforeRename::set(std::function<void()> step) {
    before_rename = std::move(step);
}

void BeforeRename::reset() {
    before_rename = nullptr;
}

void BeforeRename::run() {
    if (before_rename)
        before_rename();
}

// A new file beside the log, with the log's permissions or a new file's,
// renamed over it once whole. Written by hand, as QSaveFile names its file by
// an absolute path, which a folder whose name is not UTF-8 does not survive.
std::optional<Fault> write_log_file(const QString& path, QByteArrayView bytes,
                                    std::optional<FileStamp>* written) {
    const LogTarget target = find_log_target(path);
    if (target.refusal)
        return target.refusal;
    const std::filesystem::path log = to_path(target.path);
    const HeldFolder folder(log.parent_path());
    const std::variant<NewFile, int> created =
        create_in(folder, log.filename(), target.permissions, false);
    if (const int* error = std::get_if<int>(&created))
        return Fault::system(*error);
    const NewFile& file = std::get<NewFile>(created);
    keep_owner_and_permissions(file.fd, target);
    // Taken from the new file itself, so that no other program's file, renamed
    // into place after this one, can pass for it.
    FileStamp stamp;
    std::optional<Fault> error = fill(file.fd, bytes, stamp);
    if (!error) {
        BeforeRename::run();
        error = renamed_over(file, log.filename());
    }
    if (error)
        remove_new_file(file);
    // Its bytes are synced, so closing it can report nothing new.
    ::close(file.fd);
    if (error)
        return error;
    if (written)
        *written = stamp_after_rename(target.path, stamp);
    if (std::optional<Fault> error = sync_open_folder(folder.fd())) {
        error->kind = Fault::Kind::FolderNotDurable;
        return error;
    }
    return std::nullopt;
}

LogDeletion delete_log_file(const QString& path) {
    const LogTarget target = find_log_target(path);
    if (!target.exists)
        return {};
    if (target.refusal)
        return {target.refusal, std::nullopt};
    if (std::optional<Fault> error = delete_if_present(target.path))
        return {std::move(error), std::nullopt};
    return {std::nullopt, sync_folder(folder_of(target.path))};
}
