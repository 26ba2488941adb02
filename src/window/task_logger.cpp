// SPDX-License-Identifier: GPL-3.0-or-later
#include "task_logger.h"

#include "tasklog/clock.h"
#include "window/message_box.h"
#include "window/styles.h"
#include "window/texts.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

// Holds back the window's close event until the logger agrees. The window is its parent, so it
// goes when the window goes.
class CloseRequestFilter : public QObject {
public:
    CloseRequestFilter(QWidget* window, TaskLogger* logger)
        : QObject(window)
        , logger(logger) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cheap tests come first because close_requested() saves the log and may ask a
        // question; it must run only for a close event of the window itself. Returning false lets
        // the event go on to the window.
        if (event->type() != QEvent::Close || watched != parent() || logger->close_requested())
            return false;
        // A close event starts out accepted, so returning true alone would keep it from the window
        // but still let Qt close it.
        event->ignore();
        return true;
    }

private:
    TaskLogger* logger;
};

// Gives the warning to show, or nothing once the task has started. Without a default case, a
// compiler that checks switches can point out a new outcome.
std::optional<QString> refusal(TaskLog::StartOutcome outcome) {
    switch (outcome) {
    case TaskLog::StartOutcome::AlreadyRunning:
        return texts::ALREADY_RUNNING;
    case TaskLog::StartOutcome::EmptyText:
        return texts::EMPTY_TEXT;
    case TaskLog::StartOutcome::UnstorableText:
        return texts::UNSTORABLE_TEXT;
    case TaskLog::StartOutcome::Started:
        break;
    }
    return std::nullopt;
}

void warn(texts::Warning warning, const QString& detail) {
    // The line goes in as an argument, so a percent sign in it is not read as a format.
    qWarning("%s", qUtf8Printable(texts::warning_line(warning, detail)));
}

} // namespace

// The base class keeps bytes: toStdString() writes UTF-8 and message() reads UTF-8 back, so
// letters outside ASCII survive.
StartupError::StartupError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

QString StartupError::message() const {
    return QString::fromStdString(what());
}

void TaskLogger::start_task() {
    const TaskLog::StartResult result = task_log.start(input_text->text(), Clock::now());
    // A refusal returns before the field is cleared, so the typed text stays there to be
    // corrected.
    if (const std::optional<QString> warning = refusal(result.outcome)) {
        message_box::warning(root, *warning);
        return;
    }
    tree->scrollTo(result.row);
    input_text->clear();
    save_temp_entries();
    set_status(texts::started(result.text));
}

void TaskLogger::stop_task() {
    const TaskLog::StopResult result = task_log.stop(Clock::now());
    if (result.outcome == TaskLog::StopOutcome::NothingRunning) {
        message_box::warning(root, texts::NOTHING_RUNNING);
        return;
    }
    // The log is not saved on this path; the entry's date and start time go into the warning line.
    if (result.outcome == TaskLog::StopOutcome::UnreadableStart) {
        warn(texts::Warning::StopRefused, result.entry.Datum + u' ' + result.entry.Start_Uhrzeit);
        message_box::error(root, texts::unstoppable_entry(result.entry));
        return;
    }
    save_temp_entries();
    set_status(texts::stopped(result.entry.Text));
}

void TaskLogger::delete_task() {
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        message_box::warning(root, texts::NOTHING_SELECTED);
        return;
    }
    // The selection's order is not fixed, so the topmost row is searched for. With rows 7, 3 and 5
    // selected, only row 3 is deleted.
    const int row = std::min_element(selected.begin(), selected.end())->row();
    // Copied now, because the status line still needs the text after the row has been removed.
    const QString text = task_log.model()->entry(row).Text;
    if (!message_box::confirm(root, texts::confirm_delete(text)))
        return;
    task_log.remove(row);
    save_temp_entries();
    set_status(texts::deleted(text));
}

void TaskLogger::clear_entries() {
    if (!message_box::confirm(root, texts::CONFIRM_CLEAR))
        return;
    const LogFolder::Cleared cleared = log_folder->clear();
    // The file is still there, so the table keeps its entries too and the pictures are not
    // reported on.
    if (cleared.log_error) {
        warn(texts::Warning::LogNotDeleted, texts::fault(*cleared.log_error));
        message_box::error(root, texts::log_not_deleted(log_folder->temp_file, *cleared.log_error));
        return;
    }
    // The file is gone, whether or not for good: a save of these entries
    // would undo what the person asked for.
    task_log.clear();
    if (cleared.log_sync_error) {
        warn(texts::Warning::LogDeletionNotDurable, texts::fault(*cleared.log_sync_error));
        message_box::error(
            root, texts::log_deletion_not_durable(log_folder->temp_file, *cleared.log_sync_error));
        set_status(texts::PICTURES_LEFT);
        return;
    }
    report_picture_deletion(cleared.pictures);
}

void TaskLogger::report_picture_deletion(const PictureDeletion& pictures) {
    for (const FailedDeletion& failure : pictures.failures)
        std::puts(qUtf8Printable(texts::failed_deletion_line(failure)));
    // Output to a pipe or file is buffered; flushing brings the lines out now instead of at exit.
    std::fflush(stdout);
    if (pictures.listing_error)
        warn(texts::Warning::PicturesNotListed, texts::fault(*pictures.listing_error));
    if (pictures.sync_error)
        warn(texts::Warning::PictureDeletionNotDurable, texts::fault(*pictures.sync_error));
    // Leaves out sync_error on purpose: with no other fault it gives CLEARED_NOT_DURABLE, while
    // one failed picture gives PICTURES_LEFT whether or not the sync worked.
    const bool all_deleted = !pictures.listing_error && pictures.failures.isEmpty();
    if (all_deleted && !pictures.sync_error) {
        set_status(texts::ALL_CLEARED);
        return;
    }
    message_box::error(root, texts::picture_deletion_failed(log_folder->image_dir, pictures));
    set_status(all_deleted ? texts::CLEARED_NOT_DURABLE : texts::PICTURES_LEFT);
}

// A failed save does not undo the change: the entries stay in the table, and the next save writes
// them all again.
void TaskLogger::save_temp_entries() {
    const LogFolder::Saved saved = save_log();
    if (saved.failure)
        message_box::error(root, texts::save_failed(*saved.failure));
}

// Tells only of a version changed outside and hands any failure back, since callers treat it
// differently: save_temp_entries() reports it, on_closing() asks whether to close anyway.
LogFolder::Saved TaskLogger::save_log() {
    LogFolder::Saved saved = log_folder->save(task_log.model()->log_bytes());
    if (saved.changed_outside_copy)
        message_box::error(
            root, texts::changed_outside(log_folder->temp_file, *saved.changed_outside_copy));
    return saved;
}

bool TaskLogger::on_closing() {
    const LogFolder::Saved saved = save_log();
    // The person may still free space or fix the folder; closing now would
    // lose the last change.
    return !saved.failure || message_box::confirm(root, texts::close_anyway(*saved.failure));
}

void TaskLogger::connect_actions() {
    // Turns a method into a slot that goes through run_operation(). The inner lambdas copy the
    // method pointer, because they outlive this call.
    const auto run = [this](void (TaskLogger::*operation)()) {
        return [this, operation] { run_operation([this, operation] { (this->*operation)(); }); };
    };
    connect(input_text, &QLineEdit::returnPressed, this, run(&TaskLogger::start_task));
    connect(start_button, &QPushButton::clicked, this, run(&TaskLogger::start_task));
    connect(stop_button, &QPushButton::clicked, this, run(&TaskLogger::stop_task));
    connect(delete_button, &QPushButton::clicked, this, run(&TaskLogger::delete_task));
    connect(clear_button, &QPushButton::clicked, this, run(&TaskLogger::clear_entries));
    root->installEventFilter(new CloseRequestFilter(root, this));
}

void TaskLogger::run_operation(const std::function<void()>& operation) {
    run_guarded([&] {
        // Inside the guard and before the operation: if loading throws, the operation is skipped
        // and cannot save a table that holds only the newest rows. The flag for the missing rows
        // then stays set, so the next operation tries again.
        bring_in_whole_log();
        operation();
    });
}

// Catches what derives from std::exception; anything else passes through to the caller.
void TaskLogger::run_guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& failure) {
        warn(texts::Warning::OperationAborted, QString::fromLocal8Bit(failure.what()));
        message_box::error(root, texts::operation_aborted(failure));
    }
}

bool TaskLogger::close_requested() {
    // Stays true if loading or on_closing() throws, so the window closes once the error has been
    // shown. Only a normal return from on_closing() can make it false.
    bool may_close = true;
    // Closing after a failure loses nothing: every change was saved, or its
    // failure shown, when it was made.
    run_operation([&] { may_close = on_closing(); });
    return may_close;
}

void TaskLogger::set_status(const QString& text) {
    status_label->setText(text);
    // The fixed name says what the line is, the description carries its text;
    // Qt tells assistive tools about both changes, so screen readers announce it.
    status_label->setAccessibleDescription(text);
}

void TaskLogger::show_status_failure() {
    // Stays red for every later text, so the failed load is not forgotten.
    QPalette palette;
    // Only this role is set; the label's other colours still come from its parent.
    palette.setColor(QPalette::WindowText, QColor(STATUS_ERROR_COLOR));
    status_label->setPalette(palette);
}
