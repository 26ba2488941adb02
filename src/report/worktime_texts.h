// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/worktime_rules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The working-time record's words.

// "9:40", or "9:40:30" where seconds remain; "-1:15" below zero.
QString work_clock(qint64 seconds);
// A note of the day `day` in plain German with its figures: "9:40
// Arbeitszeit, 30 Minuten Pause (ab 9 Stunden 45 Minuten)".
QString work_note_text(const WorkNote& note, QDate day);
// "Urlaub", "Krank".
QString absence_name(Absence absence);

// The words of --arbeitszeit: its options and their help, its refusals, and
// the record as text, CSV and sheet.
namespace work_time_texts {

inline const QString HEADING =
    QStringLiteral("Arbeitszeit (Arbeitszeitnachweis je Tag, auch in den Einstellungen):");
inline const QString DURATION_VALUE = QStringLiteral("DAUER");
inline const QString STATE_VALUE = QStringLiteral("LAND");
inline const QString WORK_TIME_HELP = QStringLiteral(
    "je Tag Beginn, Ende, Pausen, Arbeitszeit, Soll,\nSaldo und Hinweise nach dem "
    "Arbeitszeitgesetz,\nmit Summen und Zeilen für die Unterschriften;\nmit --xlsx das Blatt "
    "„Arbeitszeit“ allein;\nmit --pdf als Formular");
inline const QString TARGET_HELP = QStringLiteral(
    "Soll je Tag von Montag bis Freitag (ohne Angabe\n8:00); --soll 'freitag=6:00' das Soll "
    "eines\nWochentags, auch samstag und sonntag");
inline const QString STATE_HELP = QStringLiteral(
    "dessen Feiertage kein Soll haben: BW, BY, BE, BB,\nHB, HH, HE, MV, NI, NW, RP, SL, SN, ST, "
    "SH, TH");
inline const QString BREAKS_HELP =
    QStringLiteral("Einträge, deren Text MUSTER entspricht, sind\nPausen; mehrfach angegeben: jedes");
inline const QString LEAVE_HELP = QStringLiteral(
    "ein Eintrag, dessen Text MUSTER entspricht, macht\nseinen Tag zum Urlaubstag; mehrfach: "
    "jedes");
inline const QString SICKNESS_HELP = QStringLiteral(
    "ein Eintrag, dessen Text MUSTER entspricht, macht\nseinen Tag zum Krankheitstag; mehrfach: "
    "jedes");
inline const QString CARRIED_HELP = QStringLiteral(
    "Saldo vor dem Zeitraum (12:30 oder -3:15): der\nBericht nennt dazu den neuen Saldo");
QString help_rules();

// Monday first, as "soll TAG" names them.
inline const QStringList WEEKDAY_NAMES{
    QStringLiteral("montag"),     QStringLiteral("dienstag"), QStringLiteral("mittwoch"),
    QStringLiteral("donnerstag"), QStringLiteral("freitag"),  QStringLiteral("samstag"),
    QStringLiteral("sonntag")};

QString not_a_target(const QString& value, const QString& option);
QString not_a_weekday(const QString& day, const QString& option);
QString not_a_state(const QString& value, const QString& option);
QString not_a_balance(const QString& value, const QString& option);
// "Das Muster „Krank*“ bei krank trifft im Zeitraum keinen Eintrag.": most
// likely misspelt, or a month without a sick day.
QString pattern_matches_nothing(const QString& pattern, const QString& option);

// The record's head, columns, sums and signatures.
inline const QString TITLE = QStringLiteral("Arbeitszeitnachweis");
inline constexpr auto WORKBOOK_TITLE = "Pensumo-Arbeitszeitnachweis";
inline const QString SHEET = QStringLiteral("Arbeitszeit");
// "Bundesland: Bayern" or that holidays have their target.
QString state_line(const std::optional<State>& state);
// "Soll: Mo–Do 8:00, Fr 6:00".
QString targets_line(const WorkContract& contract);
// "Pausen: „Mittagspause“, „Pause*“"; empty without patterns.
QString patterns_line(const QString& kind, const QStringList& patterns);
inline const QString BREAKS_KIND = QStringLiteral("Pausen");
inline const QString LEAVE_KIND = QStringLiteral("Urlaub");
inline const QString SICKNESS_KIND = QStringLiteral("Krank");
inline const QStringList COLUMNS{
    QStringLiteral("Datum"),  QStringLiteral("Beginn"),      QStringLiteral("Ende"),
    QStringLiteral("Pausen"), QStringLiteral("Arbeitszeit"), QStringLiteral("Soll"),
    QStringLiteral("Saldo"),  QStringLiteral("Hinweis")};
inline const QString WEEKDAY_HEADING = QStringLiteral("Tag");
// "Mo", ..., "So".
QString short_weekday(QDate day);
// A day's notes beside its figures.
inline const QString RUNNING = QStringLiteral("läuft");
QString ends_on(QDate day);
inline const QString NOTES_SEPARATOR = QStringLiteral("; ");
// The range's sums.
inline const QString TOTAL = QStringLiteral("Gesamt");
inline const QString DAYS_WORKED = QStringLiteral("Tage mit Arbeit");
inline const QString LEAVE_DAYS = QStringLiteral("Urlaubstage");
inline const QString SICK_DAYS = QStringLiteral("Krankheitstage");
inline const QString WORK_SUM = QStringLiteral("Arbeitszeit");
inline const QString TARGET_SUM = QStringLiteral("Soll");
inline const QString BALANCE_SUM = QStringLiteral("Saldo des Zeitraums");
inline const QString CARRIED_SUM = QStringLiteral("Saldo-Vortrag");
inline const QString NEW_BALANCE = QStringLiteral("Saldo neu");
// The CSV's kinds of row.
inline const QStringList CSV_HEADER{
    QStringLiteral("Art"),    QStringLiteral("Datum"),       QStringLiteral("Tag"),
    QStringLiteral("Beginn"), QStringLiteral("Ende"),        QStringLiteral("Pausen"),
    QStringLiteral("Arbeitszeit"), QStringLiteral("Soll"),   QStringLiteral("Saldo"),
    QStringLiteral("Hinweis")};
inline const QString DAY_ROW = QStringLiteral("Tag");
// "21 Tage mit Arbeit, 2 Urlaubstage, 1 Krankheitstag".
QString days_counted(int worked, int leave, int sick);
inline const QString EMPLOYEE_SIGNATURE = QStringLiteral("Datum, Unterschrift Arbeitnehmer");
inline const QString EMPLOYER_SIGNATURE = QStringLiteral("Datum, Unterschrift Arbeitgeber");
// The report's line on standard error for --pdf's form.
QString form_written(const QString& path);

} // namespace work_time_texts
