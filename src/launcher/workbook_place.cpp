// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_place.h"

#include "launcher/launcher_texts.h"
#include "logfile/file_door.h"
#include "logfile/paths.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool stands(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// LibreOffice's lock file, or Excel's owner file, which for a long name takes
// the place of its first two letters.
std::filesystem::path lock_beside(const std::filesystem::path& workbook) {
    const std::string name = workbook.filename().native();
    for (const std::string& lock : {".~lock." + name + "#", "~$" + name, "~$" + name.substr(2)}) {
        if (stands(workbook.parent_path() / lock))
            return workbook.parent_path() / lock;
    }
    return {};
}

} // namespace

WorkbookPlace place_workbook(const std::filesystem::path& folder, const QString& name,
                             const WorkbookRecord& record) {
    WorkbookPlace place;
    const HeldFolder held(folder);
    for (int number = 1;; ++number) {
        const QString numbered = launcher_texts::numbered_file_name(name, number);
        place.path = folder / to_path(numbered);
        // Never over a name taken in the meantime.
        const int error = hold_name(held, place.path.filename().native(), 0666);
        if (error == 0) {
            place.held = true;
            return place;
        }
        if (error != EEXIST) {
            place.error = error;
            return place;
        }
        const std::filesystem::path lock = lock_beside(place.path);
        if (lock.empty() && record.wrote(numbered))
            return place;
        if (number == 1) {
            place.kept = place.path;
            place.lock = lock;
        }
    }
}

void release(const WorkbookPlace& place) {
    struct stat status {};
    if (place.held && ::lstat(place.path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size == 0)
        ::unlink(place.path.c_str());
}
