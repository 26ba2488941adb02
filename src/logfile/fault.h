// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <sys/types.h>
#include <system_error>

// What went wrong with a file or folder. Storage only says what happened; the
// window and the report put it into words.
struct Fault {
    enum class Kind {
        // The system refused; `detail` is its own description.
        System,
        // Something else than a regular file stands under `name`.
        NotAFile,
        // The file's `number` bytes are more than a log may have.
        TooLarge,
        // Memory for reading or indexing the file was refused.
        OutOfMemory,
        // Line `number` is not UTF-8; it and every line after it stay unread.
        InvalidUtf8,
        // The file is replaced, but its folder could not be synced (`detail`
        // says why): a power cut may bring the old one back.
        FolderNotDurable,
        // Every name a backup copy may take in that second is taken.
        NoFreeBackupName,
        // The folder `name` is a link to another folder, where nothing is
        // deleted.
        LinkedFolder,
        // Another program put something else under the name `name` of the
        // new file that was to replace the log; nothing was replaced.
        NameTakenOver,
        // A symbolic link stands under the name `name` of a file of this
        // program's own, which is never reached through one.
        OwnFileLinked,
    };
    // What stands under the name of a NotAFile.
    // Link: a symbolic link where links are not followed.
    enum class Found { Folder, Device, Pipe, Socket, Link, Other };

    Kind kind = Kind::System;
    QString detail;
    QString name;
    qint64 number = 0;
    Found found = Found::Other;

    static Fault system(int error_number);
    static Fault system(const std::error_code& error);
    static Fault of(Kind kind) { return {kind, {}, {}, 0, Found::Other}; }
    // What a file's mode says stands there, for one that is not a regular file.
    static Found found_by(mode_t mode);
    // A NotAFile for what `mode` says stands under `name`.
    static Fault not_a_file(const QString& name, mode_t mode);
    // A TooLarge for a file of `size` bytes.
    static Fault too_large(qint64 size);

    friend bool operator==(const Fault&, const Fault&) = default;
};
