// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-menu-fehler [--hinweis] TEXT: shows the menu launcher's failure in
// a dialog, or with --hinweis a note after a run that did its work; the
// launcher has already written the text to standard error.
#include "launcher/launcher_texts.h"
#include "window/graphical_session.h"
#include "window/message_box.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    const bool note = argc == 3 && std::strcmp(argv[1], launcher_texts::NOTE_OPTION) == 0;
    if (argc != 2 && !note)
        return EXIT_FAILURE;
    // The launcher's status: a note follows work that was done.
    const int status = note ? EXIT_SUCCESS : EXIT_FAILURE;
    const QString text = QString::fromUtf8(argv[argc - 1]);
    // Without a display Qt would abort; the launcher's line is all there is.
    if (!graphical_session_available(QProcessEnvironment::systemEnvironment()))
        return status;
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(launcher_texts::PROGRAM);
    if (note)
        message_box::information(nullptr, text);
    else
        message_box::error(nullptr, text);
    return status;
}
