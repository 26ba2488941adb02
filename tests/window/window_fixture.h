// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/clock.h"
#include "window/message_box.h"
#include "window/task_logger.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

// Each test gets a fresh working folder and its own window; dialogs are
// recorded instead of shown and the clock reads a fixed instant.
class WindowFixture {
protected:
    void enter_fresh_folder() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        previous_folder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder->path()));
        boxes = std::make_unique<MessageBoxPreset>();
        set_clock(QDateTime(QDate(2026, 12, 14), QTime(9, 15, 2)));
    }

    void leave_folder() {
        logger.reset();
        root.reset();
        boxes.reset();
        Clock::reset_source();
        QDir::setCurrent(previous_folder);
        folder.reset();
    }

    void open_window() {
        root = std::make_unique<QWidget>();
        logger = std::make_unique<TaskLogger>(root.get());
    }

    // Closes the window as a person would, so its close handler saves, and
    // opens a new one on the same folder.
    void reopen_window() {
        root->show();
        QVERIFY(root->close());
        logger.reset();
        root.reset();
        open_window();
    }

    template <typename T = QWidget> T* widget(const char* name) const {
        T* found = root->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    void set_clock(const QDateTime& now) {
        Clock::set_source([now] { return now; });
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString previous_folder;
    std::unique_ptr<QWidget> root;
    std::unique_ptr<TaskLogger> logger;
    std::unique_ptr<MessageBoxPreset> boxes;
};
