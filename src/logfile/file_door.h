// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way Pensumo's programs make, replace and read their own files.
// Every file is reached through a descriptor of its folder and never
// through a link at its last step; every file written is born whole: made
// as a new file under a random name, filled, synced, renamed into place,
// and the folder synced. Nothing half written ever stands under a name
// that a person or another program relies on.

#include "logfile/fault.h"

#include <QByteArray>
#include <QByteArrayView>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <variant>

class QFile;

// Writes all of `bytes`, on through short writes. errno, or 0.
int write_all(int fd, QByteArrayView bytes);

// Whether no other user can change the names in a folder of this status:
// the effective user owns it, and it is writable neither by all nor by a
// group with a member besides them (a user's own private group is fine).
bool only_owner_writes(const struct stat& folder);

// What stands under `name` instead of a regular file, as a fault: a link
// (OwnFileLinked), or anything else (NotAFile).
Fault not_a_regular_file(const std::string& name, mode_t mode);

// A folder held open: what is made, renamed and removed in it stays in it,
// whatever happens meanwhile to the name it was opened by.
class HeldFolder {
public:
    // Opens the folder `path` leads to, links on the way included, as a
    // person names it; "." for an empty path.
    explicit HeldFolder(const std::filesystem::path& path);
    // Opens `name` in `parent`, never through a link.
    HeldFolder(const HeldFolder& parent, const std::string& name);
    // Takes over `fd`, a folder opened as `path`.
    HeldFolder(int fd, std::filesystem::path path);
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // errno of the open, or 0.
    int error() const { return failure; }
    int fd() const { return descriptor; }
    // As it was opened, for messages.
    const std::filesystem::path& path() const { return name; }
    // "/proc/self/fd/N": this very folder, for a library or program that
    // can only be given a name.
    std::filesystem::path through_descriptor() const;
    // See only_owner_writes.
    bool trusted() const;

private:
    int descriptor = -1;
    int failure = 0;
    std::filesystem::path name;
};

// What stands under `name` in the folder, the link itself where one is;
// nothing where nothing does (errno ENOENT), errno where it cannot be told.
std::variant<struct stat, int> status_in(const HeldFolder& folder, const std::string& name);

// A new file, made for the caller in a held folder.
struct NewFile {
    int fd = -1;
    // The folder's descriptor, which the file object does not own.
    int folder = -1;
    std::string name;
};

// A new file named TARGET.xxxxxxxx beside `target` in `folder`, or
// .TARGET.xxxxxxxx when `hidden`, with `mode` as the umask leaves it. Made
// with O_EXCL under a random name, it is never a file or link someone else
// laid there. errno when none can be made.
std::variant<NewFile, int> create_in(const HeldFolder& folder, const std::string& target,
                                     mode_t mode, bool hidden);
// "/proc/self/fd/N": the file itself, for a library that opens what it
// writes by a name.
std::filesystem::path through_descriptor(const NewFile& file);
// Opens `device` for writing on the new file that `named` names, its
// through_descriptor path, for a library that writes into a QIODevice; the
// descriptor stays the caller's. Whether it could.
bool open_new_file(QFile& device, const std::filesystem::path& named);
// fdatasync: the new file's bytes and size, which is all a reader needs.
// errno, or 0.
int sync_contents(int fd);

struct RenameFailure {
    // errno of the rename, when it failed; EEXIST where the name is taken
    // and nothing may be replaced.
    int system_error = 0;
    // Something else stands under the new file's name by now, which the
    // rename would have put in the file's place.
    bool name_taken_over = false;
};

enum class Replacing { Allowed, Never };

// Renames the file to `target` in its folder while its name still leads
// to it; with Replacing::Never only where nothing stands under `target`.
std::optional<RenameFailure> rename_into_place(const NewFile& file, const std::string& target,
                                               Replacing replacing);
// Removes the file's name, unless that leads to something else by now.
void remove_new_file(const NewFile& file);

// `bytes` under `name` in `folder`, born whole, replacing a regular file
// there (which keeps nothing of it: mode and owner are `mode`'s and the
// caller's). A link (OwnFileLinked), or anything else but a regular file
// (NotAFile), under the name is refused untouched.
// `prepare`, where given, runs on the new file's descriptor first, as giving
// it to its folder's owner.
std::optional<Fault> write_whole_file(const HeldFolder& folder, const std::string& name,
                                      QByteArrayView bytes, mode_t mode,
                                      const std::function<void(int fd)>& prepare = {});

// Gives the names to try for a new file, the first for 1, until it gives
// none.
using NameChoice = std::function<std::optional<std::string>(int number)>;
// What a new file of its own name got.
struct WrittenCopy {
    std::string name;
    std::optional<Fault> error;
};
// `bytes` born whole under the first name that `names` gives and nothing
// stands under, which it never replaces: a copy that should keep a version.
// `before_rename`, where given, runs on the new file's descriptor once it is
// whole, as giving it to its folder's owner.
WrittenCopy write_new_file(const HeldFolder& folder, const NameChoice& names, QByteArrayView bytes,
                           mode_t mode, const std::function<void(int fd)>& before_rename = {});

// Makes an empty file under `name`, never through a link: a name held for a
// file that a later step writes. errno, or 0; EEXIST where something stands.
int hold_name(const HeldFolder& folder, const std::string& name, mode_t mode);

// A regular file of its folder, opened for reading: never through a link,
// never blocking on a pipe. Closed with the object.
class OpenedFile {
public:
    OpenedFile(const HeldFolder& folder, const std::string& name);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // Nothing stands under the name.
    bool missing() const { return absent; }
    // Why it is not open: a link (OwnFileLinked), another non-regular file
    // (NotAFile), or the system's reason.
    const std::optional<Fault>& error() const { return refusal; }
    int fd() const { return descriptor; }
    const struct stat& status() const { return opened; }

private:
    int descriptor = -1;
    bool absent = false;
    std::optional<Fault> refusal;
    struct stat opened {};
};

// A small file's bytes, read whole: a record or a setting. More than
// `max_bytes` is a TooLarge fault, whatever the file claims.
struct SmallFile {
    bool exists = false;
    QByteArray bytes;
    std::optional<Fault> error;
};
SmallFile read_small_file(const HeldFolder& folder, const std::string& name, qint64 max_bytes);
// Of a file already open and checked to be regular.
SmallFile read_small_file(int fd, const std::string& name, qint64 max_bytes);

// A folder of this program's own, 0700, made under a random name
// PREFIXxxxxxx in `parent` and held by its descriptor: nobody else can put
// a file or a link into it. It goes, with whatever it holds, with the
// object; `parent` must stay open until then.
class PrivateFolder {
public:
    PrivateFolder(const HeldFolder& parent, const std::string& prefix);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // errno of the step that failed, or 0.
    int error() const { return failure; }
    // The folder itself, to make and read files in.
    const HeldFolder& held() const { return folder; }
    // Its folder's descriptor and its name there, for a signal handler's
    // removal.
    int parent_fd() const { return parent; }
    const std::string& name() const { return own_name; }
    // By name from the parent as it was given: only for a place no other
    // user can change (temporary_place).
    std::filesystem::path path() const { return parent_path / own_name; }

private:
    HeldFolder folder{-1, {}};
    int parent = -1;
    int failure = 0;
    std::string own_name;
    std::filesystem::path parent_path;
};

// Removes what the folder open as `fd` holds, then the folder `name` in
// `parent_fd` while that is still the same folder. Makes only calls a
// signal handler may make.
void remove_private_folder(int parent_fd, const char* name, int fd);

// Where a private folder for a program started on a name may go: $TMPDIR,
// else $XDG_RUNTIME_DIR, else /tmp, the first whose every folder from the
// root on no other user can rename or replace (each owned by root or the
// effective user, and each writable by others only with the sticky bit).
// su without "-" keeps the user's own, which fail this for root.
std::optional<std::filesystem::path> temporary_place();
// Whether `path`, with its links resolved, passes that rule.
bool safe_from_other_users(const std::filesystem::path& path);
