// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/line_format.h"
#include "tasklog/task_entry.h"
#include "tasklog/task_table_model.h"

#include <QDateTime>
#include <QPersistentModelIndex>

// The entries and the running-task slot, with the operations that change
// them. Each operation says what happened; what to show is the caller's.
class TaskLog {
public:
    enum class StartOutcome { Started, AlreadyRunning, EmptyText, UnstorableText };
    struct StartResult {
        StartOutcome outcome;
        // The trimmed text, and the new row when one was started.
        QString text;
        QModelIndex row;
    };
    // `typed` is the entry field's text as it stands.
    StartResult start(const QString& typed, const QDateTime& now);

    enum class StopOutcome { Stopped, NothingRunning, UnreadableStart };
    struct StopResult {
        StopOutcome outcome;
        // The stopped entry, or the running one that could not be stopped.
        TaskEntry entry;
    };
    StopResult stop(const QDateTime& now);

    // Takes the row out; the running row leaves the slot empty, and its time
    // is recorded nowhere.
    TaskEntry remove(int row);
    void clear();

    // Shows the rows of a read log file in place of any shown before; its last
    // running row fills the slot.
    void load(PageBuffer bytes, ParsedLog parsed);

    // The running entry, or an invalid index when no task runs.
    QPersistentModelIndex running() const { return current_task; }
    TaskTableModel* model() { return &entries; }

private:
    TaskTableModel entries;
    QPersistentModelIndex current_task;
};
