// SPDX-License-Identifier: GPL-3.0-or-later
// The window's operations one after another in the folder given as the only
// argument, each between two marks a system call trace shows (read by
// test_power_cut_order). Questions are answered yes; any other dialog fails
// the run, as a failed operation proves nothing about its order on disk.
#include "window/message_box.h"
#include "window/power_cut_trace.h"
#include "window/task_logger.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cstdio>
#include <unistd.h>

namespace {

// Longer than the part the window reads first, so the whole log, and with
// it the copy of a line that cannot be loaded, waits for the first operation.
QByteArray long_log_with_a_short_line() {
    QByteArray log = "2026-12-12|08:00:00|08:30:00|0:30:00|sechs Felder|No Image\n";
    for (int number = 0; number < 1500; ++number)
        log += "2026-12-13|08:00:00|08:30:00|0:30:00|Eintrag " + QByteArray::number(number) +
               "|No Image|Stopped\n";
    return log;
}

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A failing access() of a path that names the operation: it shows in the
// trace and changes nothing on disk.
void mark(const char* edge, const char* operation) {
    const QByteArray path = QByteArray(power_cut::MARK_PREFIX) + edge + '/' + operation;
    ::access(path.constData(), F_OK);
}

template <typename Action> void operation(const char* name, Action action) {
    mark("begin", name);
    action();
    mark("end", name);
}

template <typename T> T* widget(QWidget* root, const char* name) {
    T* found = root->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

void run_operations(QWidget* root) {
    auto* input = widget<QLineEdit>(root, "input_text");
    auto* start = widget<QPushButton>(root, "start_button");
    input->setText(QStringLiteral("Angebot"));
    operation("save-with-copy", [&] { start->click(); });
    operation("stop", [&] { widget<QPushButton>(root, "stop_button")->click(); });
    input->setText(QStringLiteral("Rückruf"));
    operation("start", [&] { start->click(); });
    widget<QTableView>(root, "tree")->selectRow(0);
    operation("delete", [&] { widget<QPushButton>(root, "delete_button")->click(); });
    if (!write_file(QStringLiteral("task_images/bild1.png"), "Bild") ||
        !write_file(QStringLiteral("task_images/bild2.png"), "Bild"))
        qFatal("cannot write the pictures");
    operation("clear-all", [&] { widget<QPushButton>(root, "clear_button")->click(); });
    // With no log left, the save creates the log anew.
    input->setText(QStringLiteral("Nach dem Löschen"));
    operation("first-start", [&] { start->click(); });
    root->show();
    operation("close", [&] {
        if (!root->close())
            qFatal("the window did not close");
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        qFatal("usage: power_cut_driver EMPTY_FOLDER");
    if (!write_file(QString::fromLatin1(LOG_FILE_NAME), long_log_with_a_short_line()))
        qFatal("cannot write the log");
    MessageBoxPreset boxes({true, true});
    QWidget root;
    TaskLogger logger(&root);
    run_operations(&root);
    // The two questions, of Delete and of Clear all.
    if (boxes.shown.size() == 2 && boxes.answers.isEmpty())
        return 0;
    for (const MessageBoxPreset::Shown& shown : boxes.shown)
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(shown.title), qUtf8Printable(shown.text));
    return 1;
}
