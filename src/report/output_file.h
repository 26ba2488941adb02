// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"
#include "logfile/log_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

// Why an output file is not in its place. Its words are the report's texts.
struct OutputFailure {
    enum class Step {
        // The name leads to something that is not a regular file (`found`),
        // which the output would destroy; nothing was made.
        NotAFile,
        // The name leads to a file the output must keep (`kept`); nothing was
        // made.
        KeptFile,
        // No temporary file could be made beside the output.
        Create,
        // Writing its content failed.
        Write,
        // It was written but could not be synced to the disk.
        Sync,
        // It could not take the output's name.
        Rename,
        // Another program put something else under its temporary name.
        NameTakenOver,
        // The module that writes it could not be loaded (`module`); nothing
        // was made.
        ModuleMissing,
    };
    Step step = Step::Write;
    // errno, where the system said why.
    int system_error = 0;
    // The writing library's own words, where it said why, or the loader's.
    QString library_words = {};
    std::filesystem::path module = {};
    Fault::Found found = Fault::Found::Other;
    enum class Kept { Log, Lock, Copy, Record };
    Kept kept = Kept::Log;
};

// A file no output may replace, whatever name leads to it.
struct KeptFile {
    quint64 device = 0;
    quint64 inode = 0;
    OutputFailure::Kept kind = OutputFailure::Kept::Log;
};

// The log a report read, by its stamp, and its lock, copies and record of
// bills as they stand.
std::vector<KeptFile> log_and_its_files(const std::filesystem::path& log,
                                        const std::optional<FileStamp>& read);

// `write` fills the file by the name it is given, and may keep files of its
// own for the while in `folder`, which is made for it beside the file and
// goes with whatever it holds.
using OutputWriter = std::function<std::optional<OutputFailure>(
    const std::filesystem::path& file, const std::filesystem::path& folder)>;

// Has `write` fill a new hidden file beside `path`, made for it and reached
// through its descriptor, syncs it and renames it over `path` while its name
// still leads to it, then syncs the folder. On any failure the temporary file is
// removed, so nothing half written ever stands under either name, and a file
// that was at `path` before stays as it was. The new file gets the
// permissions the umask leaves, as any new document does.
// Before anything is made, it refuses a name that leads, through any links,
// to anything but a regular file (a folder, a pipe, a device, a socket), or
// to one of the files `kept`, whatever its name: the rename would destroy
// either. A link to another regular file is replaced itself.
std::optional<OutputFailure> write_into_place(const std::filesystem::path& path,
                                              const std::vector<KeptFile>& kept,
                                              const OutputWriter& write);
