// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-menu: what Pensumo's menu entry starts. Pensumo works in the
// current folder, and a menu starts programs in the home folder, so this
// gives it a folder of its own (menu_folder), makes it, goes there and
// becomes pensumo, whose path the menu entry passes.
#include "launcher/failure.h"
#include "launcher/launcher_texts.h"
#include "logfile/menu_folder.h"

#include <cerrno>
#include <clocale>
#include <unistd.h>

namespace {

int fail(const QString& text) {
    return show_failure(launcher_texts::LAUNCHER, text);
}

// Into the menu's folder, made if need be; otherwise why not.
std::optional<QString> enter_menu_folder() {
    const MenuFolder folder = menu_folder();
    if (folder.missing)
        return launcher_texts::no_folder(*folder.missing);
    if (const std::optional<FolderFailure> failure = make_menu_folder(folder.path))
        return launcher_texts::folder_not_made(*failure);
    if (::chdir(folder.path.c_str()) != 0) {
        const int error = errno;
        return launcher_texts::folder_not_entered(folder.path, qt_error_string(error));
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // The system's reasons in the person's language, as the window gives them.
    std::setlocale(LC_ALL, "");
    if (argc != 2)
        return fail(launcher_texts::usage());
    if (const std::optional<QString> failure = enter_menu_folder())
        return fail(*failure);
    ::execv(argv[1], argv + 1);
    const int error = errno;
    return fail(launcher_texts::not_started(argv[1], qt_error_string(error)));
}
