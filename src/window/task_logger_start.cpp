// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start in time: what it shows before it maps, and what waits
// until it has been painted once.
#include "task_logger.h"
#include "window/heap_pages.h"
#include "window/message_box.h"
#include "window/texts.h"

#include <QEvent>
#include <QTableView>
#include <QTimer>
#include <QWidget>

namespace {

// Runs one action as the window starts its first paint and another once it
// has been painted, so that what nothing on screen waits for does not hold up
// the first picture. Goes with its owner, and the actions with it.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, QObject* owner, std::function<void()> while_painting,
                    std::function<void()> after_painting)
        : QObject(owner)
        , window(window)
        , while_painting(std::move(while_painting))
        , after_painting(std::move(after_painting)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Paint) {
            window->removeEventFilter(this);
            while_painting();
            QTimer::singleShot(0, this, [this] {
                after_painting();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* window;
    std::function<void()> while_painting;
    std::function<void()> after_painting;
};

} // namespace

TaskLogger::TaskLogger(QWidget* root, std::future<OpenedFolder> opening)
    : root(root) {
    setup_ui();
    OpenedFolder opened = opening.get();
    take_folder(std::move(opened));
    connect_actions();
    // Decoding the icon and indexing a long log take longer than drawing
    // the whole window; the log is read on a thread of its own meanwhile.
    new AfterFirstPaint(
        root, this,
        [this] {
            if (whole_log_to_come)
                log_folder->start_loading();
        },
        [this] {
            set_window_icon();
            run_guarded([this] { bring_in_whole_log(); });
        });
}

void TaskLogger::take_folder(OpenedFolder opened) {
    log_folder = std::move(opened.folder);
    const LogFolder::Opened& outcome = opened.outcome;
    if (outcome.lock != LogFolder::LockOutcome::Locked)
        throw StartupError(texts::lock_refused(outcome.lock, log_folder->lock_file_name(),
                                               log_folder->lock_failure_reason(),
                                               log_folder->lock_holder()));
    if (outcome.image_dir_error)
        throw StartupError(
            texts::image_dir_not_created(log_folder->image_dir, *outcome.image_dir_error));
    whole_log_to_come = opened.first_rows.whole_log_to_come;
    show_rows(std::move(opened.first_rows));
}

void TaskLogger::bring_in_whole_log() {
    if (!whole_log_to_come)
        return;
    LogReading whole = log_folder->load();
    whole_log_to_come = false;
    show_rows(std::move(whole));
}

void TaskLogger::show_rows(LogReading reading) {
    // The table's vertical header keeps 8 bytes a row, hidden as it is; with
    // fewer rows, none of its huge pages would be half full.
    constexpr qsizetype LONG_TABLE_ROWS = 128 * 1024;
    constexpr std::size_t HEADER_BYTES_PER_ROW = 8;
    if (reading.index.rows.size() >= LONG_TABLE_ROWS)
        give_heap_huge_pages(std::size_t(reading.index.rows.size()) * HEADER_BYTES_PER_ROW);
    // Even a log gone meanwhile replaces the newest rows shown first.
    task_log.load(std::move(reading.bytes), std::move(reading.index));
    if (!reading.exists)
        return;
    tree->scrollToBottom();
    // What was read is told once, for the whole log.
    if (whole_log_to_come)
        return;
    if (reading.error) {
        message_box::error(root, texts::load_failed(reading));
        show_status_failure();
    } else if (reading.backup.error) {
        message_box::error(root, texts::backup_note(reading.backup));
    }
    set_status(texts::loaded_status(reading));
}
