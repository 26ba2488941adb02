// The yardstick for start-up: an empty Qt window of Pensumo's size and title.
#include "window/styles.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pensumo"));
    window.resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    window.show();
    return app.exec();
}
