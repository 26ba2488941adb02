// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <filesystem>

// The copy of the log that the person's editor gets: in a new folder that
// only this user may enter (mkdtemp), in $TMPDIR when that is absolute or
// else in /tmp, readable and writable by its owner alone. The folder goes
// with this object, with whatever the editor left in it.
class PrivateCopy {
public:
    // `name` is the log's own, which the editor shows.
    PrivateCopy(QByteArrayView bytes, const std::filesystem::path& name);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // errno of the step that failed, or 0.
    int error() const { return failure; }
    const std::filesystem::path& file() const { return path; }

private:
    std::filesystem::path folder;
    std::filesystem::path path;
    int failure = 0;
};
