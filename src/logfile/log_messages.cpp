// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_messages.h"

#include <QFileInfo>

namespace {

QString skipped_lines_text(qsizetype count) {
    return count == 1 ? QStringLiteral("1 Zeile übersprungen")
                      : QStringLiteral("%1 Zeilen übersprungen").arg(count);
}

QString backup_name(const BackupCopy& backup) {
    return QFileInfo(backup.path).fileName();
}

} // namespace

QString backup_note(const BackupCopy& backup) {
    if (backup.error)
        return QStringLiteral("Die Sicherungskopie der Datei ließ sich nicht anlegen: %1. Bis sie "
                              "angelegt ist, bleibt die Datei unverändert.")
            .arg(*backup.error);
    if (backup.path.isEmpty())
        return {};
    return QStringLiteral("Die Datei ist unverändert gesichert als „%1“.").arg(backup_name(backup));
}

QString loaded_status(qsizetype skipped_lines, const BackupCopy& backup) {
    QString status = QStringLiteral("Gespeicherte Tasks geladen");
    if (skipped_lines == 0)
        return status;
    status += QStringLiteral(" – ") + skipped_lines_text(skipped_lines);
    if (!backup.error && !backup.path.isEmpty())
        status += QStringLiteral(", Original gesichert als „%1“").arg(backup_name(backup));
    return status;
}

QString missing_backup_reason(const BackupCopy& backup) {
    return QStringLiteral("Die Datei wurde nicht vollständig geladen und ihre Sicherungskopie "
                          "ließ sich nicht anlegen (%1); die Datei bleibt unverändert.")
        .arg(backup.error.value_or(QString()));
}
