// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"
#include "logfile/file_door.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <filesystem>
#include <optional>

// What the report actions last wrote into their folder, so that a workbook is
// replaced only while it is exactly that. Kept in a hidden file there, a line
// per name: size, modification time in nanoseconds, SHA-256, name. A record
// that is missing only makes the next workbook take a new name, never
// replace one; one that is a link, a pipe, a device or far too large for a
// record is read and replaced by nothing, and says why.
// A record of tens of thousands of workbooks; more is no record the
// actions wrote.
inline constexpr qint64 MAX_RECORD_BYTES = 1 << 20;

class WorkbookRecord {
public:
    // `folder` is the current folder, which the record and the workbooks are
    // read and written in, held by its descriptor, for the messages.
    explicit WorkbookRecord(std::filesystem::path folder);

    // Why the record that stands there cannot be used.
    const std::optional<Fault>& unusable() const { return refusal; }

    // Whether the folder's file `name` is the regular file the actions last
    // wrote under that name, unchanged.
    bool wrote(const QString& name) const;
    // Keeps `name` as just written and forgets the names that are gone, then
    // writes the record beside its place and renames it there. The reason
    // when it cannot.
    std::optional<QString> remember(const QString& name);
    std::filesystem::path path() const;

private:
    struct Stamp {
        qint64 size = 0;
        qint64 modified_ns = 0;
        QByteArray sha256;
    };
    // Size and time of a regular file, as a stat gives them, without the
    // checksum.
    static std::optional<Stamp> status_of(const std::filesystem::path& file);

    // Of the workbook `name` in the folder, never through a link.
    std::optional<QByteArray> sha256_of(const QString& name) const;

    std::filesystem::path folder;
    HeldFolder here{"."};
    std::optional<Fault> refusal;
    QHash<QString, Stamp> stamps;
};
