// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/log_folder.h"
#include "tasklog/clock.h"
#include "tasklog/task_log.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>

class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// Construction failed; the program cannot run in this folder.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& message);
    QString message() const;
};

// The controller of the one window: owns the widgets' wiring, the entries
// and the log folder for the life of the window. Each operation asks the
// entries or the folder to act and shows what came of it.
class TaskLogger : public QObject {
    Q_OBJECT

public:
    // Takes over the folder `opening` opens; main starts that before Qt, so
    // both run at once. Throws StartupError when Pensumo already runs on this
    // log or the picture folder cannot be created. Handles the window's close
    // request. A long log shows its newest rows first and all of them once
    // the window has been painted.
    explicit TaskLogger(QWidget* root, std::future<OpenedFolder> opening = open_log_folder());

    void start_task();
    void stop_task();
    void delete_task();
    void clear_entries();
    void save_temp_entries();
    // Saves at the window manager's close request, and tells whether the
    // window may close.
    bool on_closing();
    // The close request as the window gets it, run like every operation.
    bool close_requested();

    // The running entry, or an invalid index when no task runs.
    QPersistentModelIndex running_task() const { return task_log.running(); }

private:
    void setup_ui();
    void setup_window();
    QFrame* build_header();
    QTableView* build_table(QWidget* parent);
    void set_column_widths();
    QFrame* build_input_row(QWidget* parent);
    void build_button_rows(QFrame* parent, QBoxLayout* layout);
    QFrame* build_status_line(QWidget* parent);
    void set_tab_order();
    void connect_actions();
    void set_window_icon();

    // Start-up: refuses to go on without the lock or the picture folder,
    // and shows the rows read so far.
    void take_folder(OpenedFolder opened);
    // Puts the whole log in place of the newest rows shown first, once.
    void bring_in_whole_log();
    // Fills the table, and tells what was read once the whole log is in.
    void show_rows(LogReading reading);
    // Saves the table, telling of a version another program left in the file.
    LogFolder::Saved save_log();

    // Every operation and the close handler start here, with the whole log
    // in, so that none acts on part of it.
    void run_operation(const std::function<void()>& operation);
    // A failure nothing else handles ends only this action, never the
    // program.
    void run_guarded(const std::function<void()>& action);
    void set_status(const QString& text);
    void show_status_failure();
    void report_picture_deletion(const PictureDeletion& pictures);

    QWidget* root;
    std::unique_ptr<LogFolder> log_folder;
    // The table shows only a long log's newest rows so far.
    bool whole_log_to_come = false;
    TaskLog task_log;

    QTableView* tree = nullptr;
    QLineEdit* input_text = nullptr;
    QPushButton* start_button = nullptr;
    QPushButton* stop_button = nullptr;
    QPushButton* clear_button = nullptr;
    QPushButton* delete_button = nullptr;
    QFrame* status_frame = nullptr;
    QLabel* status_label = nullptr;
};
