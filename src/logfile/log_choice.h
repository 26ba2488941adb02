// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/menu_folder.h"

#include <filesystem>
#include <optional>

// The log a program beside the window works on.
struct LogChoice {
    // The file to read, or the one last looked for.
    std::filesystem::path path;
    // There is no log here, nor one in the menu's folder; `path` names the
    // one looked for there.
    bool found = true;
    // There is no log here, and the menu has no folder, for this reason.
    std::optional<MenuFolder::Missing> no_menu_folder;
};

// The file `named` (by --datei), or else tasks_log.tmp in the current folder,
// or else the one in the menu's folder. Looks at the names only: whether the
// file chosen can be read is for its reading to say.
LogChoice choose_log(const std::optional<std::filesystem::path>& named, const MenuFolder& menu);
