// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/command_main.h"
#include "editor/log_check.h"
#include "editor/stop_time.h"
#include "logfile/fault.h"
#include "logfile/log_folder.h"
#include "logfile/menu_folder.h"
#include "wording/wording.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Every text pensumo-bearbeiten writes, in one place. Paths come already
// shown with their escapes.
namespace editor_texts {

inline constexpr auto PROGRAM = wording::EDITOR_PROGRAM;
// The options' names, without their dashes.
inline const QString FILE_OPTION = QStringLiteral("datei");
inline const QString STOP_OPTION = QStringLiteral("beenden-um");
// The kind of file the edited text is kept as beside the log:
// tasks_log.tmp.bearbeitet-JJJJMMTT-HHMMSS.
inline const QString EDITED_KIND = QStringLiteral("bearbeitet");

QString help();

// A wrong command line; the words all programs share are command_texts'.
QString not_a_stop_time(const QString& value);
QString no_such_stop_day(const QString& value, const DateReading& day);

// No log to edit, or none that can be.
QString folder_not_entered(const QString& folder, const QString& reason);
QString name_not_utf8(const QString& path);
QString lock_refused(LogFolder::LockOutcome outcome, const QString& folder,
                     const QString& lock_file, const std::optional<Fault>& reason,
                     const QString& holder);

// The editor and the private copy it edits.
QString copy_not_made(const QString& reason);
QString editor_not_found();
QString editor_not_started(const QString& command, const QString& reason);
QString editor_failed(const QString& command, int status);
QString editor_killed(const QString& command, int signal);
// This program told to end by `signal` while the editor ran; with a change
// that is kept, edit_kept follows.
QString interrupted(int signal, bool changed);
QString edited_unreadable(const Fault& reason);

// What the edit came to.
QString unchanged(const QString& log);
QString problem(const LineProblem& problem);
// No temporary folder is safe from other users for the editor's copy.
inline const QString NO_PRIVATE_PLACE = QStringLiteral(
    "Kein Ordner für die Kopie des Editors, den nur Sie ändern können: TMPDIR, XDG_RUNTIME_DIR "
    "und /tmp könnte auch ein anderer Benutzer umbenennen oder ersetzen. Das Protokoll bleibt, "
    "wie es ist.");
inline const QString PROMPT = QStringLiteral("Was nun? (b)earbeiten, (v)erwerfen? ");
// What an edit without problems does that may not be meant, and the question
// about it on a terminal; without one, what to do instead.
QString doubt(const Doubt& doubt);
inline const QString END_BEFORE_START_QUESTION = QStringLiteral(
    "Ende vor Start: über Mitternacht bis zum nächsten Tag? (j)a, (b)earbeiten, (v)erwerfen? ");
inline const QString ALL_DELETED_QUESTION =
    QStringLiteral("Alle Einträge löschen? (j)a, (b)earbeiten, (v)erwerfen? ");
inline const QString MANY_DELETED_QUESTION =
    QStringLiteral("So viele Einträge löschen? (j)a, (b)earbeiten, (v)erwerfen? ");
inline const QString BILLED_CHANGED_QUESTION = QStringLiteral(
    "Abgerechnete Einträge trotzdem ändern? (j)a, (b)earbeiten, (v)erwerfen? ");
// The record of bills beside the log cannot be read, so no change to a billed
// entry is asked about.
QString record_not_read(const QString& record, const QString& why);
inline const QString RECORD_DAMAGED = QStringLiteral("Es ist beschädigt.");
QString question(const Doubt& doubt);
QString not_asked(const Doubt& doubt);
inline const QString DISCARDED =
    QStringLiteral("Die Bearbeitung ist verworfen; das Protokoll bleibt, wie es ist.");
QString edit_kept(const QString& copy);
QString edit_not_kept(const Fault& reason);
QString derived(const DerivedTotal& total);
QString ended(const EndedRunning& ended);
QString replaced(const QString& log, const CheckedLog& checked);

// --beenden-um.
QString nothing_running(const QString& log);
QString unreadable_start(const TaskEntry& running);
QString before_start(const StoppedLog& stopped);
QString in_future(const StoppedLog& stopped);
QString stopped(const StoppedLog& stopped);

// The replacement: the copy of the version replaced, another program's
// version kept beside it, or why the log stays as it was.
QString previous_kept(const QString& copy);
QString changed_meanwhile(const QString& copy);
QString not_replaced(const LogFolder::SaveFailure& failure);
QString replaced_but(const LogFolder::SaveFailure& failure);

// A failure that ended the program half way, for printf alone.
inline constexpr HaltTexts HALT{
    PROGRAM, "%s: Nicht genug Arbeitsspeicher; das Protokoll bleibt, wie es ist.\n",
    "%s: Abgebrochen: %s; das Protokoll bleibt, wie es ist.\n",
    "%s: Aus unbekanntem Grund abgebrochen; das Protokoll bleibt, wie es ist.\n"};

} // namespace editor_texts
