// SPDX-License-Identifier: GPL-3.0-or-later
// TaskLogger's side of the log file: the widgets and dialogs around reading
// and writing it.
#include "logfile/log_file.h"
#include "logfile/log_messages.h"
#include "tasklog/clock.h"
#include "tasklog/task_table_model.h"
#include "window/message_box.h"
#include "window/task_logger.h"

#include <QTableView>

namespace {

const QString SAVE_FAILED = QStringLiteral("Temporäre Speicherung fehlgeschlagen: ");

} // namespace

void TaskLogger::save_temp_entries() {
    if (const std::optional<QString> error = write_entries())
        message_box::error(root, SAVE_FAILED + *error);
}

std::optional<QString> TaskLogger::write_entries() {
    const BackupCopy backup = keep_owed_backup();
    return backup.error ? missing_backup_reason(backup)
                        : write_log_file(temp_file, model->log_bytes());
}

bool TaskLogger::on_closing() {
    const std::optional<QString> error = write_entries();
    // The person may still free space or fix the folder; closing now would
    // lose the last change.
    return !error ||
           message_box::confirm(root, SAVE_FAILED + *error +
                                          QStringLiteral("\n\nTrotzdem schließen? Die letzten "
                                                         "Änderungen gehen dann verloren."));
}

void TaskLogger::load_entries() {
    LoadedLog loaded = load_log_file(temp_file);
    if (!loaded.exists)
        return;
    model->append_lines(std::move(loaded.bytes), loaded.parsed.rows);
    if (loaded.parsed.running_row >= 0)
        current_task = model->index(int(loaded.parsed.running_row), 0);
    tree->scrollToBottom();
    backup_owed = loaded.keeps_unloaded_data;
    const BackupCopy backup = keep_owed_backup();
    if (loaded.error) {
        message_box::error(root, QStringLiteral("Laden fehlgeschlagen: %1 %2")
                                     .arg(*loaded.error, backup_note(backup))
                                     .trimmed());
        show_status_failure();
        set_status(QStringLiteral("Fehler beim Laden"));
        return;
    }
    if (backup.error)
        message_box::error(root, backup_note(backup));
    set_status(loaded_status(loaded.parsed.skipped_lines, backup));
}

BackupCopy TaskLogger::keep_owed_backup() {
    if (!backup_owed)
        return {};
    BackupCopy backup = keep_backup_copy(temp_file, Clock::now());
    backup_owed = backup.error.has_value();
    return backup;
}
