// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher_texts.h"

#include "logfile/reason_text.h"

#include <QFile>

namespace launcher_texts {

namespace {

QString shown(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}

const QString CANNOT_START = QStringLiteral("Pensumo kann nicht starten: ");

} // namespace

QString usage() {
    return QStringLiteral("%1 startet Pensumo aus dem Anwendungsmenü und braucht dazu den Pfad "
                          "des Programms pensumo als einziges Argument.")
        .arg(QLatin1StringView(LAUNCHER));
}

QString no_folder(MenuFolder::Missing missing) {
    QString why;
    switch (missing) {
    case MenuFolder::Missing::HomeUnset:
        why = QStringLiteral("HOME nicht gesetzt ist");
        break;
    case MenuFolder::Missing::HomeEmpty:
        why = QStringLiteral("HOME leer ist");
        break;
    case MenuFolder::Missing::HomeRelative:
        why = QStringLiteral("HOME kein absoluter Pfad ist");
        break;
    }
    return CANNOT_START +
           QStringLiteral("Für das Protokoll gibt es keinen Ordner, da %1 und XDG_DATA_HOME "
                          "keinen absoluten Pfad nennt.")
               .arg(why);
}

QString folder_not_made(const FolderFailure& failure) {
    if (failure.kind == FolderFailure::Kind::AtRoot)
        return CANNOT_START +
               QStringLiteral("Der Ordner „%1“ läge direkt im Wurzelverzeichnis, und dort legt "
                              "Pensumo keinen Ordner an. Bitte HOME oder XDG_DATA_HOME prüfen.")
                   .arg(shown(failure.path));
    return CANNOT_START + QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: %2")
                              .arg(shown(failure.path), as_sentence(failure.reason));
}

QString folder_not_entered(const std::filesystem::path& folder, const QString& reason) {
    return CANNOT_START + QStringLiteral("In den Ordner „%1“ kann nicht gewechselt werden: %2")
                              .arg(shown(folder), as_sentence(reason));
}

QString not_started(const std::filesystem::path& program, const QString& reason) {
    return QStringLiteral("Das Programm „%1“ kann nicht gestartet werden: %2")
        .arg(shown(program), as_sentence(reason));
}

} // namespace launcher_texts
