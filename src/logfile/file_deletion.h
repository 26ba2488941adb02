// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"

#include <QList>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

// Deletes one name inside an open folder (AT_FDCWD for the working folder).
// Tests replace it to make a deletion fail where even root would succeed.
class FileRemover {
public:
    using Remove = std::function<std::error_code(int folder, const std::filesystem::path& name)>;

    static std::error_code remove(int folder, const std::filesystem::path& name);
    static void set_remove(Remove remove);
    static void reset_remove();
};

// Deletes the file `path`, if there is one; a link is deleted, never its
// target. Returns what failed.
std::optional<Fault> delete_if_present(const QString& path);

struct FailedDeletion {
    QString path;
    Fault reason;
};

struct PictureDeletion {
    QList<FailedDeletion> failures;
    // Why the folder could not be listed (to its end); nothing after that
    // point was deleted.
    std::optional<Fault> listing_error;
    // Why the folder could not be synced after the deletions: a power cut
    // may bring the pictures back.
    std::optional<Fault> sync_error;
};

// Deletes every regular file directly inside `folder` and every link to one
// (the link, not its target), in listing order. Sub-folders with their
// contents, links to folders and dangling links stay. A file that cannot be
// deleted does not stop the others. A `folder` that is itself a link is not
// listed: what it leads to lies outside the program's folder. The folder is
// synced before this returns.
PictureDeletion delete_picture_files(const QString& folder);
