// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher_texts.h"

#include "launcher/workbook_record.h"
#include "logfile/reason_text.h"
#include "wording/wording.h"

#include <QFile>

namespace launcher_texts {

namespace {

QString shown(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}

const QString CANNOT_START = QStringLiteral("Pensumo kann nicht starten: ");
const QString CANNOT_REPORT = QStringLiteral("Der Bericht kann nicht entstehen: ");

} // namespace

QString usage() {
    return QStringLiteral("%1 startet Pensumo aus dem Anwendungsmenü und braucht dazu den Pfad "
                          "des Programms pensumo als einziges Argument.")
        .arg(QLatin1StringView(LAUNCHER));
}

QString no_folder(MenuFolder::Missing missing) {
    return CANNOT_START +
           QStringLiteral("Für das Protokoll gibt es keinen Ordner, da %1 und XDG_DATA_HOME "
                          "keinen absoluten Pfad nennt.")
               .arg(wording::home_missing(missing));
}

QString folder_not_made(const FolderFailure& failure) {
    if (failure.kind == FolderFailure::Kind::AtRoot)
        return CANNOT_START +
               QStringLiteral("Der Ordner „%1“ läge direkt im Wurzelverzeichnis, und dort legt "
                              "Pensumo keinen Ordner an. Bitte HOME oder XDG_DATA_HOME prüfen.")
                   .arg(shown(failure.path));
    if (failure.kind == FolderFailure::Kind::InOtherUsersFolder)
        return CANNOT_START +
               QStringLiteral("Der Ordner „%1“ entstünde als root im Ordner des Benutzers „%2“, "
                              "der ihn dann nicht nutzen könnte. Bitte Pensumo als „%2“ starten.")
                   .arg(shown(failure.path), failure.reason);
    return CANNOT_START + QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: %2")
                              .arg(shown(failure.path), as_sentence(failure.reason));
}

QString folder_not_entered(const std::filesystem::path& folder, const QString& reason) {
    return CANNOT_START + QStringLiteral("In den Ordner „%1“ kann nicht gewechselt werden: %2")
                              .arg(shown(folder), as_sentence(reason));
}

QString week_file_name(QDate monday) {
    int week_year = 0;
    const int week = monday.weekNumber(&week_year);
    return QStringLiteral("Pensumo-KW%1-%2.xlsx").arg(week, 2, 10, QLatin1Char('0')).arg(week_year);
}

QString month_file_name(QDate first) {
    return QStringLiteral("Pensumo-%1-%2.xlsx")
        .arg(first.year())
        .arg(first.month(), 2, 10, QLatin1Char('0'));
}

QString work_time_file_name(QDate first) {
    return QStringLiteral("Arbeitszeit-%1-%2.xlsx")
        .arg(first.year())
        .arg(first.month(), 2, 10, QLatin1Char('0'));
}

QString numbered_file_name(const QString& name, int number) {
    if (number == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral(" (%1)").arg(number) + name.mid(dot);
}

QString report_usage() {
    return QStringLiteral("%1 schreibt einen Bericht aus dem Anwendungsmenü und braucht dazu den "
                          "Pfad des Programms pensumo-bericht und einen Zeitraum: woche, "
                          "letzte-woche, monat, letzter-monat oder arbeitszeit-letzter-monat, "
                          "nach ihm für die Stundennachweise je Gruppe statt der Arbeitsmappe "
                          "„stundennachweise“.")
        .arg(QLatin1StringView(REPORT_ACTION));
}

QString timesheets_folder_name(QDate first, bool week) {
    if (!week)
        return first.toString(u"yyyy-MM");
    int week_year = 0;
    const int week_number = first.weekNumber(&week_year);
    return QStringLiteral("KW%1-%2").arg(week_number, 2, 10, QLatin1Char('0')).arg(week_year);
}

QString timesheet_kept(const std::filesystem::path& kept, const std::filesystem::path& timesheet) {
    return QStringLiteral("Der Stundennachweis „%1“ wurde seit dem letzten Bericht geändert und "
                          "bleibt, wie er ist; der neue liegt in „%2“.")
        .arg(shown(kept), shown(timesheet));
}

QString timesheets_remarks(const std::filesystem::path& folder, const QStringList& remarks) {
    return QStringLiteral("Die Stundennachweise in „%1“ sind geschrieben, aber pensumo-bericht "
                          "meldet dazu: %2")
        .arg(shown(folder), remarks.join(u' '));
}

QString no_folder_opener(const std::filesystem::path& folder) {
    return QStringLiteral("Die Stundennachweise sind geschrieben, aber es gibt kein Programm, das "
                          "den Ordner „%1“ öffnet.")
        .arg(shown(folder));
}

QString report_without_folder(MenuFolder::Missing missing) {
    return no_folder(missing).replace(CANNOT_START, CANNOT_REPORT);
}

QString no_log_yet(const std::filesystem::path& log) {
    return CANNOT_REPORT + QStringLiteral("Es gibt noch kein Protokoll, da Pensumo aus dem Menü "
                                          "noch keinen Task gespeichert hat („%1“ fehlt).")
                               .arg(shown(log));
}

QString reports_folder_not_made(const std::filesystem::path& folder, const QString& reason) {
    return CANNOT_REPORT + QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: %2")
                               .arg(shown(folder), as_sentence(reason));
}

QString report_failed(const QString& why) {
    return CANNOT_REPORT + why;
}

QString report_timed_out(int minutes) {
    return CANNOT_REPORT + QStringLiteral("pensumo-bericht war nach %1 Minuten nicht fertig und "
                                          "wurde beendet.")
                               .arg(minutes);
}

QString report_remarks(const std::filesystem::path& workbook, const QStringList& remarks) {
    return QStringLiteral("Die Arbeitsmappe „%1“ ist geschrieben, aber pensumo-bericht meldet "
                          "dazu: %2")
        .arg(shown(workbook), remarks.join(u' '));
}

QString workbook_not_placed(const std::filesystem::path& workbook, const QString& reason) {
    return CANNOT_REPORT + QStringLiteral("„%1“ kann nicht angelegt werden: %2")
                               .arg(shown(workbook), as_sentence(reason));
}

QString no_opener(const std::filesystem::path& workbook) {
    return QStringLiteral("Die Arbeitsmappe „%1“ ist geschrieben, aber es gibt kein Programm, das "
                          ".xlsx öffnet. Sie liegt im Ordner „%2“.")
        .arg(shown(workbook), shown(workbook.parent_path()));
}

QString workbook_kept(const std::filesystem::path& kept, const std::filesystem::path& lock,
                      const std::filesystem::path& workbook) {
    const QString why =
        lock.empty()
            ? QStringLiteral("wurde seit dem letzten Bericht geändert")
            : QStringLiteral("ist geöffnet (daneben liegt „%1“)").arg(shown(lock.filename()));
    return QStringLiteral("Die Arbeitsmappe „%1“ %2 und bleibt, wie sie ist; der neue Bericht "
                          "liegt in „%3“.")
        .arg(shown(kept), why, shown(workbook));
}

// A record that is too large is told by its size, not the log's limit.
QString record_unusable(const std::filesystem::path& record, const Fault& reason) {
    const QString why =
        reason.kind == Fault::Kind::TooLarge
            ? QStringLiteral("Mit %1 Bytes ist sie größer, als eine solche Liste je wird (höchstens "
                             "%2 Bytes).")
                  .arg(reason.number)
                  .arg(MAX_RECORD_BYTES)
            : as_sentence(wording::fault(reason));
    return QStringLiteral("Die Liste der Arbeitsmappen, die Pensumo schrieb, „%1“, lässt sich "
                          "nicht verwenden: %2 Es wurde nichts geschrieben; entfernen Sie sie, "
                          "damit der Bericht sie neu anlegt.")
        .arg(shown(record), why);
}

QString record_not_kept(const std::filesystem::path& record, const QString& reason) {
    return QStringLiteral("In „%1“ lässt sich nicht festhalten, welche Arbeitsmappe Pensumo "
                          "schrieb: %2 Der nächste Bericht dieses Zeitraums ersetzt sie daher "
                          "nicht, sondern bekommt einen neuen Namen.")
        .arg(shown(record), as_sentence(reason));
}

QString not_started(const std::filesystem::path& program, const QString& reason) {
    return QStringLiteral("Das Programm „%1“ kann nicht gestartet werden: %2")
        .arg(shown(program), as_sentence(reason));
}

} // namespace launcher_texts
