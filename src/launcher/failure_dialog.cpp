// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-menu-fehler TEXT: shows the menu launcher's failure in a dialog,
// which the launcher has already written to standard error.
#include "launcher/launcher_texts.h"
#include "window/message_box.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char* argv[]) {
    // Without a display Qt would abort; the launcher's line is all there is.
    const bool display =
        std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
    if (argc != 2 || !display)
        return EXIT_FAILURE;
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(launcher_texts::PROGRAM);
    message_box::error(nullptr, QString::fromUtf8(argv[1]));
    return EXIT_FAILURE;
}
