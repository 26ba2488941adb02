// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: an empty Qt window of Pensumo's size and title.
// With --label it shows one line of text, which alone brings up the whole
// font machinery that any window with text pays for.
#include "window/styles.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pensumo"));
    window.resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (QApplication::arguments().contains(QStringLiteral("--label")))
        new QLabel(QStringLiteral("Bereit"), &window);
    window.show();
    return app.exec();
}
