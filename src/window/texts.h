// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/log_folder.h"
#include "wording/wording.h"

#include <QString>
#include <array>
#include <exception>

struct TaskEntry;

// Every text the window shows, and the lines it writes for a terminal, in one
// place. Storage reports what happened; these words say it to the person.
namespace texts {

inline const QString TITLE = QStringLiteral("Pensumo");
inline const QString START_BUTTON = QStringLiteral("Task starten");
inline const QString STOP_BUTTON = QStringLiteral("Task beenden");
inline const QString CLEAR_BUTTON = QStringLiteral("Alle löschen");
inline const QString DELETE_BUTTON = QStringLiteral("Task löschen");
// What screen readers say of the widgets.
inline const QString TABLE_NAME = QStringLiteral("Taskliste");
inline const QString TABLE_DESCRIPTION = QStringLiteral("Alle erfassten Tasks, der neueste unten");
inline const QString INPUT_NAME = QStringLiteral("Tasktext");
inline const QString INPUT_DESCRIPTION =
    QStringLiteral("Text des neuen Tasks; die Eingabetaste startet ihn");
inline const QString STATUS_NAME = QStringLiteral("Statuszeile");
// One per field of an entry, in field order.
inline const std::array<QString, 7> COLUMN_HEADINGS{
    QStringLiteral("Datum"),       QStringLiteral("Start Uhrzeit"), QStringLiteral("Ende Uhrzeit"),
    QStringLiteral("Zeit gesamt"), QStringLiteral("Text"),          QStringLiteral("Bild"),
    QStringLiteral("Status"),
};

// The dialogs' titles.
inline const QString WARNING_TITLE = QStringLiteral("Warnung");
inline const QString ERROR_TITLE = QStringLiteral("Fehler");
inline const QString INFORMATION_TITLE = QStringLiteral("Hinweis");
inline const QString QUESTION_TITLE = QStringLiteral("Bestätigen");

inline const QString READY = QStringLiteral("Bereit");
inline const QString ALREADY_RUNNING = QStringLiteral("Es läuft bereits ein Task.");
inline const QString EMPTY_TEXT = QStringLiteral("Bitte Task-Namen eingeben");
inline const QString UNSTORABLE_TEXT =
    QStringLiteral("Der Task-Name darf weder „|“ noch einen Zeilenumbruch enthalten.");
inline const QString NOTHING_RUNNING = QStringLiteral("Kein aktiver Task zum Stoppen");
inline const QString NOTHING_SELECTED = QStringLiteral("Bitte Task zum Löschen auswählen");
inline const QString CONFIRM_CLEAR = QStringLiteral("Wirklich alle Einträge löschen?");
inline const QString ALL_CLEARED = QStringLiteral("Alle Einträge gelöscht");
inline const QString PICTURES_LEFT =
    QStringLiteral("Einträge gelöscht, Bilder nicht alle gelöscht");
inline const QString CLEARED_NOT_DURABLE =
    QStringLiteral("Alle Einträge gelöscht, aber nicht sicher auf dem Datenträger");
inline const QString LOAD_FAILED_STATUS = QStringLiteral("Fehler beim Laden");
// The one line a start without a display writes.
inline const QString NO_GRAPHICAL_SESSION =
    QStringLiteral("Pensumo: Pensumo braucht eine grafische Sitzung (X11 oder Wayland) und "
                   "wurde ohne eine gestartet.");

QString started(const QString& text);
QString stopped(const QString& text);
QString deleted(const QString& text);
QString confirm_delete(const QString& text);
QString unstoppable_entry(const TaskEntry& running);

// What went wrong with a file, as part of a message.
using wording::fault;

QString log_not_deleted(const QString& log, const Fault& reason);
QString log_deletion_not_durable(const QString& log, const Fault& reason);
// Pictures left, or deleted but not yet safe from a power cut.
QString picture_deletion_failed(const QString& folder, const PictureDeletion& pictures);
// The line standard output gets for a picture that could not be deleted.
QString failed_deletion_line(const FailedDeletion& failure);

QString save_failed(const LogFolder::SaveFailure& failure);
QString changed_outside(const QString& log, const QString& copy);
QString close_anyway(const LogFolder::SaveFailure& failure);

// The dialog after a load that stopped early, the note on a missing backup
// copy after one that did not, and the status line in both cases.
QString load_failed(const LogReading& reading);
QString backup_note(const BackupCopy& backup);
QString loaded_status(const LogReading& reading);

// `holder` is who left a lock that cannot be taken over, the machine that
// holds it, or the program that does (LogFolder::lock_holder).
QString lock_refused(LogFolder::LockOutcome outcome, const QString& lock_file,
                     const std::optional<Fault>& reason, const QString& holder);
QString image_dir_not_created(const QString& folder, const Fault& reason);

// An operation ended by a failure nothing else handled.
QString operation_aborted(const std::exception& failure);

// The line standard error gets beside a dialog, for whoever started the
// window from a terminal.
enum class Warning {
    StopRefused,
    LogNotDeleted,
    LogDeletionNotDurable,
    PicturesNotListed,
    PictureDeletionNotDurable,
    OperationAborted,
};
QString warning_line(Warning warning, const QString& detail);
// Qt's own German texts were not found in `directory`.
QString translations_missing(const QString& directory);

} // namespace texts
