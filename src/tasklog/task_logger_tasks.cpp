// TaskLogger's operations on entries: start, stop, delete and clear all.
#include "tasklog/clock.h"
#include "tasklog/file_deletion.h"
#include "tasklog/task_table_model.h"
#include "window/message_box.h"
#include "window/task_logger.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <cstdio>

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

void TaskLogger::delete_task() {
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        message_box::warning(root, QStringLiteral("Bitte Task zum Löschen auswählen"));
        return;
    }
    const int row = std::min_element(selected.begin(), selected.end())->row();
    const TaskEntry entry = model->entry(row);
    if (!message_box::confirm(root,
                              QStringLiteral("Wirklich diesen Task löschen?\n\n") + entry.Text))
        return;
    // Removing the running row empties current_task by itself; its time is
    // recorded nowhere.
    model->remove_entry(row);
    save_temp_entries();
    set_status(QStringLiteral("Task gelöscht: ") + entry.Text);
}

void TaskLogger::clear_entries() {
    if (!message_box::confirm(root, QStringLiteral("Wirklich alle Einträge löschen?")))
        return;
    // The reset empties current_task as well.
    model->remove_all();
    if (const std::optional<QString> error = delete_if_present(temp_file)) {
        qWarning("Pensumo: Logdatei nicht gelöscht: %s", qUtf8Printable(*error));
        return;
    }
    // The user let go of the file, so a copy still owed of it is moot.
    backup_owed = false;
    const PictureDeletion pictures = delete_picture_files(image_dir);
    for (const FailedDeletion& failure : pictures.failures)
        std::puts(qUtf8Printable(failed_deletion_line(failure)));
    std::fflush(stdout);
    if (pictures.listing_error) {
        qWarning("Pensumo: Bilderordner nicht geleert: %s",
                 qUtf8Printable(*pictures.listing_error));
        return;
    }
    set_status(QStringLiteral("Alle Einträge gelöscht"));
}
