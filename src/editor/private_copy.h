// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/file_door.h"
#include "logfile/log_file.h"

#include <QByteArrayView>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The copy of the log that the person's editor gets: in a new folder that
// only this user may enter, in a place no other user can rename or replace
// (temporary_place: $TMPDIR, $XDG_RUNTIME_DIR or /tmp), readable and
// writable by its owner alone. The folder goes with this object, with
// whatever the editor left in it.
class PrivateCopy {
public:
    // `name` is the log's own, which the editor shows.
    PrivateCopy(QByteArrayView bytes, const std::filesystem::path& name);

    // No place for the folder passes the rule.
    bool without_place() const { return !place; }
    // Why the copy could not be made.
    const std::optional<Fault>& error() const { return failure; }
    // For the editor, which opens it by name.
    std::filesystem::path file() const;
    // The copy as the editor left it, never through a link: one the editor
    // put in its place is refused, its target neither read nor kept.
    LogReading read_back() const;

private:
    // The folder is removed through its place's descriptor, so it goes first.
    std::unique_ptr<HeldFolder> place;
    std::unique_ptr<PrivateFolder> folder;
    std::string name;
    std::optional<Fault> failure;
};
