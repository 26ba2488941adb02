// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/log_file.h"

#include <QLockFile>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <optional>
#include <stdexcept>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TaskTableModel;
struct BackupCopy;
struct PictureDeletion;

// Construction failed; the program cannot run in this folder.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& message);
    QString message() const;
};

// The controller of the one window: owns the widgets, the table and the
// running-task slot for the life of the window.
class TaskLogger : public QObject {
    Q_OBJECT

public:
    // Throws StartupError when Pensumo already runs in this folder or the
    // picture folder cannot be created.
    explicit TaskLogger(QWidget* root);

    void start_task();
    void stop_task();
    void delete_task();
    void clear_entries();
    void save_temp_entries();
    void load_entries();
    // Handler of the window manager's close request: saves, and tells whether
    // the window may close.
    bool on_closing();

    // The running entry, or an invalid index when no task runs.
    QPersistentModelIndex running_task() const { return current_task; }

private:
    void setup_ui();
    void connect_actions();
    // Runs one operation to its end; a failure nothing else handles ends only
    // that operation, never the program.
    void run_guarded(void (TaskLogger::*operation)());
    void set_status(const QString& text);
    void show_status_failure();
    // Why the save failed, or nothing.
    std::optional<QString> write_entries();
    void report_picture_deletion(const PictureDeletion& pictures);
    // Copies the log file aside if a load left part of it out of the table and
    // no copy exists yet.
    BackupCopy keep_owed_backup();

    QWidget* root;
    QPersistentModelIndex current_task;
    const QString temp_file = QString::fromLatin1(LOG_FILE_NAME);
    const QString image_dir = QStringLiteral("task_images");
    // Held for the whole run: two programs on one log would overwrite each
    // other's entries.
    QLockFile folder_lock;
    bool backup_owed = false;

    TaskTableModel* model = nullptr;
    QTableView* tree = nullptr;
    QLineEdit* input_text = nullptr;
    QPushButton* start_button = nullptr;
    QPushButton* stop_button = nullptr;
    QPushButton* clear_button = nullptr;
    QPushButton* delete_button = nullptr;
    QFrame* status_frame = nullptr;
    QLabel* status_label = nullptr;
};

// Runs the logger's on_closing when the window manager asks the window to close.
void register_close_handler(QWidget* window, TaskLogger* logger);
