// SPDX-License-Identifier: GPL-3.0-or-later
#include "task_log.h"

TaskLog::StartResult TaskLog::start(const QString& typed, const QDateTime& now) {
    const QString text = typed.trimmed();
    // The slot is tested before the text, so a second start reports AlreadyRunning even when the
    // text is empty too.
    if (current_task.isValid())
        return {StartOutcome::AlreadyRunning, text, {}};
    switch (check_task_text(text)) {
    case TextProblem::Empty:
        return {StartOutcome::EmptyText, text, {}};
    case TextProblem::Unstorable:
        return {StartOutcome::UnstorableText, text, {}};
    case TextProblem::None:
        break;
    }
    // Stored as a persistent index, the new row is still found after rows above it are removed.
    current_task = entries.append_entry(make_running_entry(text, now));
    return {StartOutcome::Started, text, current_task};
}

TaskLog::StopResult TaskLog::stop(const QDateTime& now) {
    if (!current_task.isValid())
        return {StopOutcome::NothingRunning, {}};
    const TaskEntry running = entries.entry(current_task.row());
    const std::optional<TaskEntry> stopped = stopped_entry(running, now);
    if (!stopped)
        return {StopOutcome::UnreadableStart, running};
    entries.replace_entry(current_task.row(), *stopped);
    // Replacing a row leaves its index valid, so the slot has to be emptied by hand.
    current_task = QPersistentModelIndex();
    return {StopOutcome::Stopped, *stopped};
}

TaskEntry TaskLog::remove(int row) {
    // Copied before the removal, after which `row` names the next entry or none.
    const TaskEntry entry = entries.entry(row);
    // A persistent index on a removed row becomes invalid by itself.
    entries.remove_entry(row);
    return entry;
}

void TaskLog::clear() {
    // The reset empties current_task as well.
    entries.remove_all();
}

void TaskLog::load(PageBuffer bytes, ParsedLog parsed) {
    // Read out first, because `parsed` is moved from below.
    const qsizetype running_row = parsed.running_row;
    // The reset empties current_task as well.
    entries.replace_lines(std::move(bytes), std::move(parsed));
    // A negative row means that no task runs. The slot is filled after the reset, which would
    // invalidate an index set earlier.
    if (running_row >= 0)
        current_task = entries.index(int(running_row), 0);
}
