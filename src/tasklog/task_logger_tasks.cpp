// TaskLogger's operations on entries: start and stop.
#include "tasklog/clock.h"
#include "tasklog/task_table_model.h"
#include "window/message_box.h"
#include "window/task_logger.h"

#include <QLineEdit>
#include <QTreeView>

void TaskLogger::start_task() {
    if (current_task.isValid()) {
        message_box::warning(root, QStringLiteral("Es läuft bereits ein Task."));
        return;
    }
    const QString text = input_text->text().trimmed();
    switch (check_task_text(text)) {
    case TextProblem::Empty:
        message_box::warning(root, QStringLiteral("Bitte Task-Namen eingeben"));
        return;
    case TextProblem::Unstorable:
        message_box::warning(
            root,
            QStringLiteral("Der Task-Name darf weder „|“ noch einen Zeilenumbruch enthalten."));
        return;
    case TextProblem::None:
        break;
    }
    current_task = model->append_entry(make_running_entry(text, Clock::now()));
    tree->scrollTo(current_task);
    input_text->clear();
    save_temp_entries();
    set_status(QStringLiteral("Task gestartet: ") + text);
}

void TaskLogger::stop_task() {
    if (!current_task.isValid()) {
        message_box::warning(root, QStringLiteral("Kein aktiver Task zum Stoppen"));
        return;
    }
    const TaskEntry running = model->entry(current_task.row());
    const std::optional<TaskEntry> stopped = stopped_entry(running, Clock::now());
    if (!stopped) {
        qWarning("Pensumo: Task nicht gestoppt, Datum und Startzeit nicht lesbar: „%s %s“",
                 qUtf8Printable(running.Datum), qUtf8Printable(running.Start_Uhrzeit));
        return;
    }
    model->replace_entry(current_task.row(), *stopped);
    current_task = QPersistentModelIndex();
    save_temp_entries();
    set_status(QStringLiteral("Task gestoppt: ") + stopped->Text);
}
