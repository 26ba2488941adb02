// TaskLogger's side of the log file: the widgets and dialogs around reading
// and writing it.
#include "logfile/log_file.h"
#include "logfile/log_messages.h"
#include "tasklog/clock.h"
#include "tasklog/task_table_model.h"
#include "window/message_box.h"
#include "window/task_logger.h"

#include <QTableView>

void TaskLogger::save_temp_entries() {
    const BackupCopy backup = keep_owed_backup();
    const std::optional<QString> error = backup.error
                                             ? missing_backup_reason(backup)
                                             : write_log_file(temp_file, model->log_bytes());
    if (error)
        message_box::error(root, QStringLiteral("Temporäre Speicherung fehlgeschlagen: ") + *error);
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
