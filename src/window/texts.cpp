// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts.h"

#include "logfile/reason_text.h"
#include "tasklog/task_entry.h"

#include <QFileInfo>
#include <QStringList>
#include <new>

using namespace Qt::StringLiterals;

namespace texts {

namespace {

const QString SAVE_FAILED = QStringLiteral("Temporäre Speicherung fehlgeschlagen: ");

QString skipped_lines(qsizetype count) {
    return count == 1 ? QStringLiteral("1 Zeile übersprungen")
                      : QStringLiteral("%1 Zeilen übersprungen").arg(count);
}

QString file_name(const QString& path) {
    return QFileInfo(path).fileName();
}

// A dialog's paragraphs, each ended as a sentence where another follows it:
// a paragraph may end in a reason, which comes without a full stop.
QString as_paragraphs(QStringList paragraphs) {
    for (qsizetype at = 0; at + 1 < paragraphs.size(); ++at)
        paragraphs[at] = as_sentence(paragraphs[at]);
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString missing_backup_reason(const LogFolder::SaveFailure& failure) {
    if (failure.after_replacing)
        return QStringLiteral("Während des Speicherns schrieb ein anderes Programm in die Datei, "
                              "und diese Fassung ließ sich nicht sichern (%1); die Datei enthält "
                              "die Einträge des Fensters.")
            .arg(as_clause(fault(failure.reason)));
    const QString cause = failure.changed_outside
                              ? QStringLiteral("Die Datei wurde außerhalb von Pensumo geändert")
                              : QStringLiteral("Die Datei wurde nicht vollständig geladen");
    return cause + QStringLiteral(" und ihre Sicherungskopie ließ sich nicht anlegen (%1); die "
                                  "Datei bleibt unverändert.")
                       .arg(as_clause(fault(failure.reason)));
}

} // namespace

QString started(const QString& text) {
    return QStringLiteral("Task gestartet: ") + text;
}

QString stopped(const QString& text) {
    return QStringLiteral("Task gestoppt: ") + text;
}

QString deleted(const QString& text) {
    return QStringLiteral("Task gelöscht: ") + text;
}

QString confirm_delete(const QString& text) {
    return QStringLiteral("Wirklich diesen Task löschen?\n\n") + text;
}

QString unstoppable_entry(const TaskEntry& running) {
    return QStringLiteral("Der laufende Task „%1“ lässt sich nicht beenden: Datum „%2“ und "
                          "Startzeit „%3“ sind nicht lesbar (erwartet werden JJJJ-MM-TT und "
                          "HH:MM:SS). Der Eintrag kann nur gelöscht werden.")
        .arg(running.Text, running.Datum, running.Start_Uhrzeit);
}

QString log_not_deleted(const QString& log, const Fault& reason) {
    return QStringLiteral("Die Logdatei „%1“ ließ sich nicht löschen: %2\n\nEs wurde nichts "
                          "gelöscht.")
        .arg(log, as_sentence(fault(reason)));
}

QString log_deletion_not_durable(const QString& log, const Fault& reason) {
    return QStringLiteral("Die Logdatei „%1“ ist gelöscht, ihr Ordner ließ sich aber nicht sicher "
                          "auf den Datenträger schreiben: %2\n\nNach einem Stromausfall können die "
                          "Einträge wieder da sein. Die Bilder wurden nicht gelöscht.")
        .arg(log, as_sentence(fault(reason)));
}

QString picture_deletion_failed(const QString& folder, const PictureDeletion& pictures) {
    const qsizetype failed = pictures.failures.size();
    QStringList paragraphs{
        (failed == 0 && !pictures.listing_error
             ? QStringLiteral("Die Einträge und die Bilder in „%1“ sind gelöscht.")
             : QStringLiteral("Die Einträge sind gelöscht, die Bilder in „%1“ aber nicht alle."))
            .arg(folder)};
    if (failed > 0)
        paragraphs << (failed == 1
                           ? QStringLiteral("1 Bild ließ sich nicht löschen")
                           : QStringLiteral("%1 Bilder ließen sich nicht löschen").arg(failed)) +
                          QStringLiteral(", zuerst „%1“: %2")
                              .arg(pictures.failures.first().path,
                                   fault(pictures.failures.first().reason));
    if (pictures.listing_error)
        paragraphs << QStringLiteral("Der Ordner ließ sich nicht lesen: %1")
                          .arg(fault(*pictures.listing_error));
    if (pictures.sync_error)
        paragraphs << QStringLiteral("Der Ordner ließ sich nicht sicher auf den Datenträger "
                                     "schreiben: %1 Nach einem Stromausfall können gelöschte "
                                     "Bilder wieder da sein.")
                          .arg(as_sentence(fault(*pictures.sync_error)));
    return as_paragraphs(paragraphs);
}

QString failed_deletion_line(const FailedDeletion& failure) {
    return QStringLiteral("Fehler beim Löschen von %1: %2")
        .arg(failure.path, fault(failure.reason));
}

QString save_failed(const LogFolder::SaveFailure& failure) {
    return SAVE_FAILED +
           (failure.backup_missing ? missing_backup_reason(failure) : fault(failure.reason));
}

QString changed_outside(const QString& log, const QString& copy) {
    return QStringLiteral("Die Logdatei „%1“ wurde außerhalb von Pensumo geändert. Diese Fassung "
                          "ist gesichert als „%2“; die Logdatei enthält wieder die Einträge des "
                          "Fensters.\n\nÄnderungen an der Logdatei bitte nur bei geschlossenem "
                          "Fenster vornehmen.")
        .arg(file_name(log), file_name(copy));
}

QString close_anyway(const LogFolder::SaveFailure& failure) {
    return as_sentence(save_failed(failure)) +
           QStringLiteral("\n\nTrotzdem schließen? Die letzten Änderungen gehen dann verloren.");
}

QString load_failed(const LogReading& reading) {
    return QStringLiteral("Laden fehlgeschlagen: %1 %2")
        .arg(reading.error ? as_sentence(fault(*reading.error)) : QString(),
             backup_note(reading.backup))
        .trimmed();
}

QString backup_note(const BackupCopy& backup) {
    if (backup.error)
        return QStringLiteral("Die Sicherungskopie der Datei ließ sich nicht anlegen: %1 Bis sie "
                              "angelegt ist, bleibt die Datei unverändert.")
            .arg(as_sentence(fault(*backup.error)));
    if (backup.path.isEmpty())
        return {};
    return QStringLiteral("Die Datei ist unverändert gesichert als „%1“.")
        .arg(file_name(backup.path));
}

QString loaded_status(const LogReading& reading) {
    if (reading.error)
        return LOAD_FAILED_STATUS;
    QString status = QStringLiteral("Gespeicherte Tasks geladen");
    const qsizetype skipped = reading.index.skipped_lines;
    if (skipped == 0)
        return status;
    status += QStringLiteral(" – ") + skipped_lines(skipped);
    if (!reading.backup.error && !reading.backup.path.isEmpty())
        status +=
            QStringLiteral(", Original gesichert als „%1“").arg(file_name(reading.backup.path));
    return status;
}

QString lock_refused(LogFolder::LockOutcome outcome, const QString& lock_file,
                     const std::optional<Fault>& reason, const QString& holder) {
    if (outcome == LogFolder::LockOutcome::HeldElsewhere && holder == wording::EDITOR_PROGRAM)
        return QStringLiteral("Das Protokoll in diesem Ordner wird gerade mit %1 bearbeitet. "
                              "Bitte die Bearbeitung beenden und Pensumo dann erneut starten.")
            .arg(holder);
    if (outcome == LogFolder::LockOutcome::HeldElsewhere)
        return QStringLiteral("Pensumo ist in diesem Ordner bereits geöffnet. Bitte das offene "
                              "Fenster verwenden.");
    const QString shown = QFileInfo(lock_file).absoluteFilePath();
    if (outcome == LogFolder::LockOutcome::HeldOnOtherMachine)
        return QStringLiteral("Nach der Sperrdatei „%1“ ist Pensumo in diesem Ordner auf dem "
                              "Rechner „%2“ geöffnet. Läuft es dort nicht mehr, etwa weil der "
                              "Rechner abgestürzt ist oder jetzt anders heißt, bitte die "
                              "Sperrdatei löschen und Pensumo erneut starten.")
            .arg(shown, holder);
    const QString because = reason ? QStringLiteral(": ") + as_sentence(fault(*reason)) : u"."_s;
    if (outcome == LogFolder::LockOutcome::LeftByOtherUser)
        return QStringLiteral("Die Sperrdatei „%1“ stammt von einem beendeten Pensumo des "
                              "Benutzers „%2“, und Pensumo darf sie in diesem Ordner nicht "
                              "löschen%3 Bitte die Datei als „%2“ oder als Administrator "
                              "löschen.")
            .arg(shown, holder, because);
    return QStringLiteral("Die Sperrdatei „%1“ konnte nicht angelegt werden").arg(shown) + because;
}

QString image_dir_not_created(const QString& folder, const Fault& reason) {
    return QStringLiteral("Der Bilderordner „%1“ konnte nicht angelegt werden: %2")
        .arg(folder, fault(reason));
}

QString operation_aborted(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return QStringLiteral("Nicht genug Arbeitsspeicher; der Vorgang wurde abgebrochen.");
    return QStringLiteral("Der Vorgang wurde abgebrochen: %1")
        .arg(QString::fromLocal8Bit(failure.what()));
}

QString warning_line(Warning warning, const QString& detail) {
    switch (warning) {
    case Warning::StopRefused:
        return QStringLiteral(
                   "Pensumo: Task nicht gestoppt, Datum und Startzeit nicht lesbar: „%1“")
            .arg(detail);
    case Warning::LogNotDeleted:
        return QStringLiteral("Pensumo: Logdatei nicht gelöscht: ") + detail;
    case Warning::LogDeletionNotDurable:
        return QStringLiteral("Pensumo: Löschen der Logdatei nicht gesichert: ") + detail;
    case Warning::PicturesNotListed:
        return QStringLiteral("Pensumo: Bilderordner nicht geleert: ") + detail;
    case Warning::PictureDeletionNotDurable:
        return QStringLiteral("Pensumo: Löschen der Bilder nicht gesichert: ") + detail;
    case Warning::OperationAborted:
        return QStringLiteral("Pensumo: Vorgang abgebrochen: ") + detail;
    }
    return detail;
}

QString translations_missing(const QString& directory) {
    return QStringLiteral("Pensumo: Qts deutsche Übersetzungen fehlen in ") + directory;
}

} // namespace texts
