// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/message_box.h"
#include "window/task_logger.h"
#include "window/translations.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(PENSUMO_APP_ID));
    install_german_translations(app);
    QWidget root;
    try {
        TaskLogger logger(&root);
        root.show();
        return app.exec();
    } catch (const StartupError& failure) {
        std::fprintf(stderr, "Pensumo: %s\n", failure.what());
        message_box::error(nullptr, failure.message());
        return 1;
    }
}
