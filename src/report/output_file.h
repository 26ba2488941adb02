// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

// Why an output file is not in its place. Its words are the report's texts.
struct OutputFailure {
    enum class Step {
        // No temporary file could be made beside the output.
        Create,
        // Writing its content failed.
        Write,
        // It was written but could not be synced to the disk.
        Sync,
        // It could not take the output's name.
        Rename,
    };
    Step step = Step::Write;
    // errno, where the system said why.
    int system_error = 0;
    // The writing library's own error code, where it said why.
    int library_error = 0;
};

// `write` fills the file at the name it is given, which always names its
// folder.
using OutputWriter =
    std::function<std::optional<OutputFailure>(const std::filesystem::path& temporary)>;

// Has `write` fill a new hidden file beside `path`, syncs it and renames it
// over `path`, then syncs the folder. On any failure the temporary file is
// removed, so nothing half written ever stands under either name, and a file
// that was at `path` before stays as it was. The new file gets the
// permissions the umask leaves, as any new document does.
std::optional<OutputFailure> write_into_place(const std::filesystem::path& path,
                                              const OutputWriter& write);
