// SPDX-License-Identifier: GPL-3.0-or-later
// TaskLogger's operations on entries: start, stop, delete and clear all.
#include "logfile/log_file.h"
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

namespace {

QString unstoppable_entry_text(const TaskEntry& running) {
    // All three values go in through a single arg call. Chained calls would also replace a "%2"
    // that happens to stand in the task text.
    return QStringLiteral("Der laufende Task „%1“ lässt sich nicht beenden: Datum „%2“ und "
                          "Startzeit „%3“ sind nicht lesbar (erwartet werden JJJJ-MM-TT und "
                          "HH:MM:SS). Der Eintrag kann nur gelöscht werden.")
        .arg(running.Text, running.Datum, running.Start_Uhrzeit);
}

QString log_not_deleted_text(const QString& log, const QString& reason) {
    return QStringLiteral("Die Logdatei „%1“ ließ sich nicht löschen: %2\n\nEs wurde nichts "
                          "gelöscht.")
        .arg(log, reason);
}

QString pictures_not_deleted_text(const QString& folder, const PictureDeletion& pictures) {
    // The two additions below are independent: files that could not be deleted and a folder that
    // could not be read may both be reported. The opening sentence already speaks of failure, so
    // this is only for a deletion that had one.
    QString text = QStringLiteral("Die Einträge sind gelöscht, die Bilder in „%1“ aber nicht alle.")
                       .arg(folder);
    const qsizetype failed = pictures.failures.size();
    if (failed > 0)
        text +=
            (failed == 1 ? QStringLiteral("\n\n1 Bild ließ sich nicht löschen")
                         : QStringLiteral("\n\n%1 Bilder ließen sich nicht löschen").arg(failed)) +
            QStringLiteral(", zuerst „%1“: %2")
                .arg(pictures.failures.first().path, pictures.failures.first().reason);
    if (pictures.listing_error)
        text +=
            QStringLiteral("\n\nDer Ordner ließ sich nicht lesen: %1").arg(*pictures.listing_error);
    return text;
}

} // namespace

void TaskLogger::start_task() {
    if (current_task.isValid()) {
        message_box::warning(root, QStringLiteral("Es läuft bereits ein Task."));
        return;
    }
    // Trimmed before the check, as check_task_text would let a text of nothing but spaces pass.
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
    // append_entry throws when memory runs out, and the input field is cleared only afterwards, so
    // the typed text is still there in that case.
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
    // The row keeps its running status and the slot stays filled, so no new task can start until
    // this entry is deleted.
    if (!stopped) {
        qWarning("Pensumo: Task nicht gestoppt, Datum und Startzeit nicht lesbar: „%s %s“",
                 qUtf8Printable(running.Datum), qUtf8Printable(running.Start_Uhrzeit));
        message_box::error(root, unstoppable_entry_text(running));
        return;
    }
    model->replace_entry(current_task.row(), *stopped);
    // The replaced row still exists and its index stays valid; without this line the stopped task
    // would count as running and block the next start.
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
    // The selection comes in no promised order. Indexes compare by row first, so the smallest is
    // the topmost row, and only that one is deleted even when several are selected.
    const int row = std::min_element(selected.begin(), selected.end())->row();
    // Copied before the removal, since both the question and the closing status message need its
    // text.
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

// Works in a fixed order: log file, table, pictures. A failure at the file ends it with everything
// kept, while a failure at the pictures comes too late to bring the entries back and is only
// reported.
void TaskLogger::clear_entries() {
    if (!message_box::confirm(root, QStringLiteral("Wirklich alle Einträge löschen?")))
        return;
    // The file goes first: while it stays, so do the entries in the table.
    if (const std::optional<QString> error = delete_log_file(temp_file)) {
        qWarning("Pensumo: Logdatei nicht gelöscht: %s", qUtf8Printable(*error));
        message_box::error(root, log_not_deleted_text(temp_file, *error));
        return;
    }
    // The reset empties current_task as well.
    model->remove_all();
    // The user let go of the file, so a copy still owed of it is moot.
    backup_owed = false;
    report_picture_deletion(delete_picture_files(image_dir));
}

void TaskLogger::report_picture_deletion(const PictureDeletion& pictures) {
    // Every failure gets its own line on standard output, because the message box names just the
    // first.
    for (const FailedDeletion& failure : pictures.failures)
        std::puts(qUtf8Printable(failed_deletion_line(failure)));
    // Output to a pipe or file is buffered in blocks, so without the flush these lines could
    // appear much later.
    std::fflush(stdout);
    if (pictures.listing_error)
        qWarning("Pensumo: Bilderordner nicht geleert: %s",
                 qUtf8Printable(*pictures.listing_error));
    // Success needs both conditions: a folder that could not be read may come with an empty list
    // of failures.
    if (!pictures.listing_error && pictures.failures.isEmpty()) {
        set_status(QStringLiteral("Alle Einträge gelöscht"));
        return;
    }
    message_box::error(root, pictures_not_deleted_text(image_dir, pictures));
    set_status(QStringLiteral("Einträge gelöscht, Bilder nicht alle gelöscht"));
}
