// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_file.h"

#include "logfile/billing_record.h"
#include "logfile/file_door.h"
#include "logfile/folder_sync.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// A report ended by a signal, as the menu's action ends one at its time limit
// or Ctrl-C in a terminal, leaves no hidden file behind, nor the writer's own
// folder. Only what a signal handler may call: the names are copied before
// they are needed.
char pending_name[NAME_MAX + 1];
int pending_name_folder = -1;
volatile std::sig_atomic_t name_pending = 0;
char pending_folder[NAME_MAX + 1];
int pending_folder_parent = -1;
int pending_folder_fd = -1;
volatile std::sig_atomic_t folder_pending = 0;
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void remove_pending_and_end(int signal_number) {
    if (folder_pending)
        remove_private_folder(pending_folder_parent, pending_folder, pending_folder_fd);
    if (name_pending)
        ::unlinkat(pending_name_folder, pending_name, 0);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Copies a name for the signal handler; false when it does not fit.
bool copy_for_handler(const std::string& name, char (&copy)[NAME_MAX + 1]) {
    if (name.size() >= sizeof copy)
        return false;
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return true;
}

class RemovedOnTermination {
public:
    explicit RemovedOnTermination(const NewFile& file) {
        if (!copy_for_handler(file.name, pending_name))
            return;
        pending_name_folder = file.folder;
        name_pending = 1;
        for (const int signal_number : ENDING_SIGNALS)
            std::signal(signal_number, remove_pending_and_end);
    }
    ~RemovedOnTermination() {
        for (const int signal_number : ENDING_SIGNALS)
            std::signal(signal_number, SIG_DFL);
        name_pending = 0;
    }
    RemovedOnTermination(const RemovedOnTermination&) = delete;
    RemovedOnTermination& operator=(const RemovedOnTermination&) = delete;
};

std::filesystem::path folder_of(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A hidden folder beside the output that only this program may write, for
// the files a library keeps by name while it writes: nobody can put a link
// among them, the library reaches it through its descriptor, which no
// rename of its name can redirect, and it goes with what it holds, also
// when a signal ends the report between the library's making a file and
// unlinking it.
class WritersFolder {
public:
    WritersFolder(const HeldFolder& parent, const std::string& output)
        : own(parent, "." + output + ".") {
        if (own.error() || !copy_for_handler(own.name(), pending_folder))
            return;
        pending_folder_parent = own.parent_fd();
        pending_folder_fd = own.held().fd();
        folder_pending = 1;
    }
    ~WritersFolder() { folder_pending = 0; }
    WritersFolder(const WritersFolder&) = delete;
    WritersFolder& operator=(const WritersFolder&) = delete;

    int error() const { return own.error(); }
    std::filesystem::path path() const { return own.held().through_descriptor(); }

private:
    PrivateFolder own;
};

// stat follows every link and opens nothing, so a pipe cannot block it. A
// name that leads nowhere (nothing there yet, a dangling link, a loop of
// links) holds nothing to destroy, and one that cannot be looked up cannot be
// written either.
std::optional<OutputFailure> refusal(const HeldFolder& folder, const std::string& name,
                                     const std::vector<KeptFile>& kept) {
    struct stat status {};
    if (::fstatat(folder.fd(), name.c_str(), &status, 0) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        OutputFailure failure{OutputFailure::Step::NotAFile};
        failure.found = Fault::found_by(status.st_mode);
        return failure;
    }
    for (const KeptFile& file : kept) {
        if (quint64(status.st_dev) == file.device && quint64(status.st_ino) == file.inode) {
            OutputFailure failure{OutputFailure::Step::KeptFile};
            failure.kept = file.kind;
            return failure;
        }
    }
    return std::nullopt;
}

OutputFailure rename_failure(const RenameFailure& failure) {
    if (failure.name_taken_over)
        return OutputFailure{OutputFailure::Step::NameTakenOver};
    return OutputFailure{OutputFailure::Step::Rename, failure.system_error};
}

// Written through the new file's descriptor only: its name may be swapped by
// whoever may write the folder, and what the library writes by a name would
// then go wherever a link put there leads.
std::optional<OutputFailure> fill_and_rename(const NewFile& file, const HeldFolder& folder,
                                             const std::string& name, const OutputWriter& write) {
    const WritersFolder own(folder, name);
    if (own.error())
        return OutputFailure{OutputFailure::Step::Create, own.error()};
    if (std::optional<OutputFailure> failure = write(through_descriptor(file), own.path()))
        return failure;
    if (const int error = sync_contents(file.fd))
        return OutputFailure{OutputFailure::Step::Sync, error};
    BeforeRename::run();
    if (const std::optional<RenameFailure> failure =
            rename_into_place(file, name, Replacing::Allowed))
        return rename_failure(*failure);
    return std::nullopt;
}

} // namespace

std::vector<KeptFile> log_and_its_files(const std::filesystem::path& log,
                                        const std::optional<FileStamp>& read) {
    std::vector<KeptFile> kept;
    if (read)
        kept.push_back({read->device, read->inode, OutputFailure::Kept::Log});
    const auto keep = [&kept](const std::filesystem::path& file, OutputFailure::Kept kind) {
        struct stat status {};
        if (::stat(file.c_str(), &status) == 0)
            kept.push_back({quint64(status.st_dev), quint64(status.st_ino), kind});
    };
    const FilesBesideLog beside = files_beside_log(QFile::decodeName(log.c_str()));
    keep(beside.lock, OutputFailure::Kept::Lock);
    for (const std::filesystem::path& copy : beside.copies)
        keep(copy, OutputFailure::Kept::Copy);
    keep(billing_record_path(log), OutputFailure::Kept::Record);
    return kept;
}

std::optional<OutputFailure> write_into_place(const std::filesystem::path& path,
                                              const std::vector<KeptFile>& kept,
                                              const OutputWriter& write) {
    const HeldFolder folder(folder_of(path));
    if (folder.error())
        return OutputFailure{OutputFailure::Step::Create, folder.error()};
    const std::string name = path.filename().native();
    if (std::optional<OutputFailure> refused = refusal(folder, name, kept))
        return refused;
    const std::variant<NewFile, int> created = create_in(folder, name, 0666, true);
    if (const int* error = std::get_if<int>(&created))
        return OutputFailure{OutputFailure::Step::Create, *error};
    const NewFile& file = std::get<NewFile>(created);
    const RemovedOnTermination pending(file);
    const std::optional<OutputFailure> failure = fill_and_rename(file, folder, name, write);
    if (failure)
        remove_new_file(file);
    ::close(file.fd);
    if (failure)
        return failure;
    // The file is whole under its name by now; a folder that cannot be synced
    // only makes the new name less sure to survive a power cut, and a report
    // can be written again.
    std::ignore = sync_open_folder(folder.fd());
    return std::nullopt;
}
