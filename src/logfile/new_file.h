// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <sys/types.h>
#include <variant>

// A file this program makes beside the one it is to replace, fills through
// its descriptor and renames over it once whole: the way both the log and
// the report's workbook reach their names. Made with O_EXCL under a random
// name, it is never a file or a link that someone else laid there, and it
// is never opened again by that name, which another user who may write the
// folder could swap meanwhile.
struct NewFile {
    int fd = -1;
    std::filesystem::path name;
};

// Named TARGET.xxxxxxxx beside `target`, or .TARGET.xxxxxxxx when `hidden`,
// with `mode` as the umask leaves it. errno when none can be made.
std::variant<NewFile, int> create_beside(const std::filesystem::path& target, mode_t mode,
                                         bool hidden);

// "/proc/self/fd/N": the file itself, for a library that opens what it
// writes by a name.
std::filesystem::path through_descriptor(const NewFile& file);

// fdatasync: the new file's bytes and size, which is all a reader needs.
// errno, or 0.
int sync_contents(int fd);

struct RenameFailure {
    // errno of the rename, when it failed.
    int system_error = 0;
    // Something else stands under the new file's name by now, which the
    // rename would have put in the file's place.
    bool name_taken_over = false;
};

// Renames the file over `target`, while its name still leads to it.
std::optional<RenameFailure> rename_over(const NewFile& file, const std::filesystem::path& target);
// Removes the file's name, unless that leads to something else by now.
void remove_new_file(const NewFile& file);
