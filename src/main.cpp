// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile/log_folder.h"
#include "logfile/standard_streams.h"
#include "pensumo_version.h"
#include "window/graphical_session.h"
#include "window/message_box.h"
#include "window/task_logger.h"
#include "window/texts.h"
#include "window/translations.h"

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[]) {
    open_missing_standard_streams();
    if (!graphical_session_available(QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(texts::NO_GRAPHICAL_SESSION));
        return 1;
    }
    // Qt takes the first thread that makes one of its objects for the main
    // thread. The folder's thread makes some, so this one speaks up first.
    QThread::currentThread();
    std::future<OpenedFolder> opening = open_log_folder();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(PENSUMO_APP_ID));
    install_german_translations(app);
    QWidget root;
    try {
        TaskLogger logger(&root, std::move(opening));
        root.show();
        return app.exec();
    } catch (const StartupError& failure) {
        std::fprintf(stderr, "Pensumo: %s\n", failure.what());
        message_box::error(nullptr, failure.message());
        return 1;
    }
}
