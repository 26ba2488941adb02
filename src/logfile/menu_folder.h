// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

// The folder Pensumo works in when the application menu starts it:
// $XDG_DATA_HOME/pensumo when that variable holds an absolute path, otherwise
// $HOME/.local/share/pensumo. A relative XDG_DATA_HOME is ignored, as the XDG
// base directory rules ask. The menu's launcher makes it; pensumo-bericht
// reads the log there.
struct MenuFolder {
    enum class Missing { HomeUnset, HomeEmpty, HomeRelative };
    // Empty when there is none.
    std::filesystem::path path;
    std::optional<Missing> missing;
};

// `home` and `data_home` as getenv gives them: null when unset.
MenuFolder menu_folder(const char* home, const char* data_home);
// From this process's environment.
MenuFolder menu_folder();

struct FolderFailure {
    enum class Kind {
        // The folder would be made directly in the file system's root.
        AtRoot,
        // Root would make it in another user's folder, where it would bar
        // that user.
        InOtherUsersFolder,
        NotMade,
    };
    Kind kind = Kind::NotMade;
    // The folder that could not be made: `folder` or one above it.
    std::filesystem::path path;
    // The system's description, for NotMade; the other user, for
    // InOtherUsersFolder.
    QString reason;
};

// Makes the folder and those above it as needed, the folder itself for its
// owner only. Never makes a folder in the root: a HOME of "/" or one that
// does not exist is no place for a new folder there. Run as root, never makes
// one in another user's folder either, as in a HOME that sudo passed on.
std::optional<FolderFailure> make_menu_folder(const std::filesystem::path& folder);
