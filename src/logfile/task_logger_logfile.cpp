// TaskLogger's side of the log file: the widgets and dialogs around reading
// and writing it.
#include "logfile/log_file.h"
#include "logfile/log_format.h"
#include "tasklog/task_table_model.h"
#include "window/message_box.h"
#include "window/task_logger.h"

#include <QTreeView>

void TaskLogger::save_temp_entries() {
    if (const std::optional<QString> error = write_log_file(temp_file, model->log_bytes()))
        message_box::error(root, QStringLiteral("Temporäre Speicherung fehlgeschlagen: ") + *error);
}

void TaskLogger::load_entries() {
    LogFileContent content = read_log_file(temp_file);
    if (!content.exists)
        return;
    std::optional<QString> error = content.error;
    if (!error) {
        const ParsedLog log = parse_log(content.bytes);
        model->append_lines(std::move(content.bytes), log.rows);
        if (log.running_row >= 0)
            current_task = model->index(int(log.running_row), 0);
        tree->scrollToBottom();
        if (log.invalid_line)
            error = QStringLiteral("Zeile %1 ist kein gültiges UTF-8; sie und alle folgenden "
                                   "Zeilen wurden nicht gelesen.")
                        .arg(*log.invalid_line);
    }
    if (error) {
        message_box::error(root, QStringLiteral("Laden fehlgeschlagen: ") + *error);
        show_status_failure();
        set_status(QStringLiteral("Fehler beim Laden"));
        return;
    }
    set_status(QStringLiteral("Gespeicherte Tasks geladen"));
}
