// SPDX-License-Identifier: GPL-3.0-or-later
#include "wording.h"

#include "logfile/log_file.h"
#include "logfile/reason_text.h"
#include "pensumo_version.h"
#include "wording/visible_text.h"

#include <QLocale>

namespace wording {

namespace {

struct ShortcutName {
    RangeShortcut shortcut;
    const char* name;
};
constexpr ShortcutName SHORTCUT_NAMES[] = {
    {RangeShortcut::Today, "heute"},   {RangeShortcut::Yesterday, "gestern"},
    {RangeShortcut::Week, "woche"},    {RangeShortcut::LastWeek, "letzte-woche"},
    {RangeShortcut::Month, "monat"},   {RangeShortcut::LastMonth, "letzter-monat"},
};

} // namespace

QString found(Fault::Found found) {
    switch (found) {
    case Fault::Found::Folder:
        return QStringLiteral("ein Ordner");
    case Fault::Found::Device:
        return QStringLiteral("ein Gerät");
    case Fault::Found::Pipe:
        return QStringLiteral("eine benannte Pipe (FIFO)");
    case Fault::Found::Socket:
        return QStringLiteral("ein Socket");
    case Fault::Found::Link:
        return QStringLiteral("ein symbolischer Link, und in einem Ordner, der einem anderen "
                              "Benutzer gehört oder in dem auch andere schreiben dürfen, folgt "
                              "Pensumo keinem Link");
    case Fault::Found::Other:
        break;
    }
    return QStringLiteral("keine Datei");
}

QString fault(const Fault& fault) {
    switch (fault.kind) {
    case Fault::Kind::System:
        return fault.detail;
    case Fault::Kind::NotAFile:
        return QStringLiteral("„%1“ ist keine gewöhnliche Datei, sondern %2")
            .arg(fault.name, found(fault.found));
    case Fault::Kind::TooLarge:
        return QStringLiteral(
                   "Die Datei ist mit %1 MB größer, als Pensumo lesen kann (höchstens %2 MB)")
            .arg(fault.number >> 20)
            .arg(MAX_LOG_BYTES >> 20);
    case Fault::Kind::OutOfMemory:
        return QStringLiteral("Nicht genug Arbeitsspeicher, um die Datei zu lesen.");
    case Fault::Kind::InvalidUtf8:
        return QStringLiteral("Zeile %1 ist kein gültiges UTF-8; sie und alle folgenden Zeilen "
                              "wurden nicht gelesen.")
            .arg(fault.number);
    case Fault::Kind::FolderNotDurable:
        return QStringLiteral("Die Datei ist ersetzt, ihr Ordner aber nicht sicher auf dem "
                              "Datenträger: ") +
               fault.detail;
    case Fault::Kind::NoFreeBackupName:
        return QStringLiteral("Kein freier Name für die Sicherungskopie.");
    case Fault::Kind::LinkedFolder:
        return QStringLiteral("„%1“ ist eine Verknüpfung auf einen anderen Ordner; Pensumo löscht "
                              "nur in seinem eigenen Ordner.")
            .arg(fault.name);
    case Fault::Kind::NameTakenOver:
        return QStringLiteral("Unter dem Namen „%1“ der neuen Fassung steht inzwischen etwas "
                              "anderes, das ein anderes Programm dorthin gelegt hat")
            .arg(fault.name);
    case Fault::Kind::OwnFileLinked:
        return QStringLiteral("„%1“ ist ein symbolischer Link; Pensumo liest und schreibt seine "
                              "eigenen Dateien nie durch einen Link.")
            .arg(fault.name);
    }
    return fault.detail;
}

QString home_missing(MenuFolder::Missing missing) {
    switch (missing) {
    case MenuFolder::Missing::HomeUnset:
        return QStringLiteral("HOME nicht gesetzt ist");
    case MenuFolder::Missing::HomeEmpty:
        return QStringLiteral("HOME leer ist");
    case MenuFolder::Missing::HomeRelative:
        return QStringLiteral("HOME kein absoluter Pfad ist");
    }
    return {};
}

QString log_not_found(const LogChoice& choice, const QString& shown) {
    if (choice.no_menu_folder)
        return QStringLiteral("Kein Protokoll gefunden: „%1“ gibt es im aktuellen Ordner "
                              "nicht, und das Anwendungsmenü hat keinen Ordner, da %2.")
            .arg(QLatin1StringView(LOG_FILE_NAME), home_missing(*choice.no_menu_folder));
    return QStringLiteral("Kein Protokoll gefunden: weder „%1“ im aktuellen Ordner "
                          "noch „%2“ aus dem Anwendungsmenü.")
        .arg(QLatin1StringView(LOG_FILE_NAME), shown);
}

QString file_missing(const QString& path) {
    return QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(path);
}

QString file_unreadable(const QString& path, const Fault& reason) {
    return QStringLiteral("„%1“ kann nicht gelesen werden: %2")
        .arg(path, as_sentence(fault(reason)));
}

QString no_such_date_reason(const DateReading& date) {
    switch (date.problem) {
    case DateReading::Problem::NoSuchYear:
        return QStringLiteral("Die Jahre zählen ab 1.");
    case DateReading::Problem::NoSuchMonth:
        return QStringLiteral("Ein Jahr hat 12 Monate.");
    case DateReading::Problem::None:
    case DateReading::Problem::Form:
    case DateReading::Problem::NoSuchDay:
        break;
    }
    const QDate first(date.year, date.month, 1);
    return QStringLiteral("Der %1 hat %2 Tage.")
        .arg(QLocale(QLocale::German, QLocale::Germany).toString(first, u"MMMM yyyy"))
        .arg(first.daysInMonth());
}

QString no_such_date(const QString& value, const QString& option, const DateReading& date) {
    return QStringLiteral("„%1“ bei %2: Dieses Datum gibt es nicht. %3")
        .arg(value, option, no_such_date_reason(date));
}

QByteArray version(const char* program) {
    return QByteArray(program) +
           " (Pensumo) " PENSUMO_VERSION "\n"
           "Copyright (C) 2026 Die Pensumo-Autoren\n"
           "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.\n"
           "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
           "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.\n";
}

namespace {

// "Zeile 3", "Zeilen 3 und 7" or "Zeilen 3, 7, 9, 12, 15 und 40 weitere":
// a log written in Latin-1 has a number on every line.
QString line_numbers(qsizetype count, const QList<qsizetype>& first) {
    if (count == 1)
        return QStringLiteral("Zeile %1").arg(first.first());
    QStringList named;
    for (const qsizetype number : first)
        named << QString::number(number);
    const QString last = count > first.size()
                             ? QStringLiteral("%1 weitere").arg(count - first.size())
                             : named.takeLast();
    return QStringLiteral("Zeilen %1 und %2").arg(named.join(QStringLiteral(", ")), last);
}

} // namespace

QString skipped(const SkippedLines& skipped) {
    QStringList kinds;
    if (skipped.not_in_format > 0)
        kinds << QStringLiteral("%1 nicht im Format des Protokolls").arg(skipped.not_in_format);
    if (skipped.not_utf8 > 0)
        kinds << QStringLiteral("%1 nicht in gültigem UTF-8 (%2)")
                     .arg(skipped.not_utf8)
                     .arg(line_numbers(skipped.not_utf8, skipped.first_not_utf8));
    if (skipped.unreadable_entries > 0)
        kinds << QStringLiteral("%1 ohne lesbares Datum oder lesbare Gesamtzeit")
                     .arg(skipped.unreadable_entries);
    return QStringLiteral("%1 %2 übersprungen: %3.")
        .arg(skipped.total())
        .arg(skipped.total() == 1 ? QStringLiteral("Zeile") : QStringLiteral("Zeilen"))
        .arg(kinds.join(QStringLiteral(", ")));
}

QString rate_without_entries(const QString& group) {
    return QStringLiteral("Für „%1“ gibt es einen Satz, aber keine Einträge.")
        .arg(visible_text(group));
}

QString no_timesheets() {
    return NO_ENTRIES + QStringLiteral(" Kein Stundennachweis geschrieben.");
}

QString shortcut_name(RangeShortcut shortcut) {
    for (const ShortcutName& named : SHORTCUT_NAMES) {
        if (named.shortcut == shortcut)
            return QString::fromLatin1(named.name);
    }
    return {};
}

std::optional<RangeShortcut> shortcut_named(const QString& name) {
    for (const ShortcutName& named : SHORTCUT_NAMES) {
        if (name == QLatin1StringView(named.name))
            return named.shortcut;
    }
    return std::nullopt;
}

} // namespace wording
