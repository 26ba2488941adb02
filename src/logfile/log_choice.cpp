// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_choice.h"

#include "logfile/log_file.h"

// Picks one log path, returning at the first candidate that settles it.
LogChoice choose_log(const std::optional<std::filesystem::path>& named, const MenuFolder& menu) {
    const std::filesystem::path here = LOG_FILE_NAME;
    // Reported as found without a look at the disk.
    if (named)
        return {*named, true, std::nullopt};
    if (log_file_exists(here))
        return {here, true, std::nullopt};
    // Tested before `menu.path` is used.
    if (menu.missing)
        return {here, false, menu.missing};
    const std::filesystem::path in_menu = menu.path / LOG_FILE_NAME;
    return {in_menu, log_file_exists(in_menu), std::nullopt};
}
