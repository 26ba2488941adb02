// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/command_main.h"
#include "logfile/fault.h"
#include "logfile/menu_folder.h"
#include "report/output_file.h"
#include "report/report_billing.h"
#include "wording/wording.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>

// Every text pensumo-bericht writes, in one place. The reading reports what
// happened; these words say it to the person who asked for the report.
namespace report_texts {

inline constexpr auto PROGRAM = "pensumo-bericht";

// The help: the paragraphs before the options, the options' headings and
// descriptions (a line break where the help breaks the line), and the rules
// after them.
QString help_intro();
QString help_rules();
inline const QString RANGE_HEADING = QStringLiteral("Zeitraum (ohne Angabe: --woche):");
inline const QString VIEW_HEADING =
    QStringLiteral("Ansicht (ohne Angabe: je Tag jeder Eintrag, darunter die Tagessumme):");
inline const QString FORMAT_HEADING =
    QStringLiteral("Ausgabe (ohne Angabe: als Text auf die Standardausgabe):");
inline const QString CHOICE_HEADING =
    QStringLiteral("Auswahl (ohne Angabe: alle Einträge des Zeitraums):");
inline const QString LOG_HEADING = QStringLiteral("Protokoll:");
inline const QString OTHER_HEADING = QStringLiteral("Sonstiges:");
inline const QString DATE_VALUE = QStringLiteral("DATUM");
inline const QString PATH_VALUE = QStringLiteral("PFAD");
inline const QString MINUTES_VALUE = QStringLiteral("MINUTEN");
inline const QString FILE_VALUE = QStringLiteral("DATEI");
inline const QString FOLDER_VALUE = QStringLiteral("ORDNER");
inline const QString LINE_VALUE = QStringLiteral("ZEILE");
inline const QString PATTERN_VALUE = QStringLiteral("MUSTER");
inline const QString LEVEL_VALUE = QStringLiteral("STUFE");
inline const QString AMOUNT_VALUE = QStringLiteral("BETRAG");
inline const QString DESCRIPTOR_VALUE = QStringLiteral("FD");
inline const QString FROM_HELP = QStringLiteral(
    "ab diesem Tag (TT.MM.JJJJ oder JJJJ-MM-TT); ohne\n--bis bis zum letzten Eintrag");
inline const QString TO_HELP =
    QStringLiteral("bis einschließlich diesem Tag; ohne --von ab dem\nersten Eintrag");
inline const QString TODAY_HELP = QStringLiteral("heute");
inline const QString YESTERDAY_HELP = QStringLiteral("gestern");
inline const QString WEEK_HELP =
    QStringLiteral("diese Kalenderwoche nach ISO 8601, Montag bis\nSonntag");
inline const QString LAST_WEEK_HELP = QStringLiteral("die Kalenderwoche davor");
inline const QString MONTH_HELP = QStringLiteral("dieser Kalendermonat");
inline const QString LAST_MONTH_HELP = QStringLiteral("der Kalendermonat davor");
inline const QString BY_DAY_HELP =
    QStringLiteral("je Tag jeder Eintrag, darunter die Tagessumme,\nauch wo die Einstellungen eine "
                   "andere Ansicht\nwählen");
inline const QString BY_TEXT_HELP =
    QStringLiteral("eine Zeile je Text mit Summe und Zahl der\nEinträge, die größte Summe zuerst");
inline const QString GRID_HELP = QStringLiteral(
    "je Kalenderwoche ein Raster: eine Zeile je Text\n(mit --nach-gruppe je Gruppe), eine Spalte je "
    "Tag,\nMontag zuerst, mit Summen");
inline const QString ROUND_HELP = QStringLiteral(
    "die Zeiten auf ein Vielfaches von MINUTEN\n(1 bis 60, etwa 6, 10, 15 oder 30) aufrunden,\n"
    "ohne --runden-je jeden Eintrag; alle Summen\nsind Summen der gerundeten Zeiten");
inline const QString ONLY_HELP = QStringLiteral(
    "nur Einträge, deren Text MUSTER entspricht;\nmehrfach angegeben: einem der MUSTER");
inline const QString WITHOUT_HELP = QStringLiteral(
    "Einträge, deren Text MUSTER entspricht, auslassen;\nmehrfach angegeben: jedes MUSTER");
inline const QString ROUND_PER_HELP = QStringLiteral(
    "was --runden aufrundet: eintrag (ohne Angabe),\ntext-und-tag oder tag (siehe Zählweise)");
inline const QString BY_GROUP_HELP = QStringLiteral(
    "eine Zeile je Gruppe mit Summe, darunter ihre\nTexte; die Gruppe ist der Teil eines Textes "
    "vor\ndem ersten „: “");
inline const QString RATE_HELP = QStringLiteral(
    "Stundensatz in Euro (85 oder 85,50): der Betrag\nje Text, je Gruppe, je Woche im Raster und\n"
    "gesamt; --satz 'GRUPPE=BETRAG' ist der Satz einer\nGruppe, mehrfach angegeben je Gruppe "
    "einer");
inline const QString WORKBOOK_HELP = QStringLiteral(
    "alle Ansichten als Arbeitsmappe (.xlsx) in DATEI\nschreiben: Blätter „Einträge“, „Woche“, „Nach\n"
    "Text“ und „Nach Gruppe“");
inline const QString TIMESHEET_HELP = QStringLiteral(
    "Stundennachweis als PDF (A4, PDF/A) in DATEI\nschreiben: je Gruppe ihre Zeilen nach Tag mit\n"
    "Zeit, Stunden und Betrag, ihre Summe und die\nSumme des Ganzen; mit --arbeitszeit den\n"
    "Arbeitszeitnachweis");
inline const QString TIMESHEETS_HELP = QStringLiteral(
    "je Gruppe einen Stundennachweis in den ORDNER\nschreiben, benannt nach Gruppe und Zeitraum\n"
    "(„Stundennachweis Kunde Müller 2026-12.pdf“)");
inline const QString SENDER_HELP = QStringLiteral(
    "eine Zeile des Absenders im Kopf des\nStundennachweises (Name, Anschrift, E-Mail),\n"
    "mehrfach angegeben Zeile für Zeile; meist in\nden Einstellungen: absender = …");
inline const QString CSV_HELP = QStringLiteral(
    "dieselben Zeilen als CSV für eine\nTabellenkalkulation: UTF-8, durch Semikolon\ngetrennt, "
    "Texte in Anführungszeichen, die\nStunden auch als Dezimalzahl mit Komma (1,50)");
inline const QString FILE_HELP = QStringLiteral("dieses Protokoll lesen statt tasks_log.tmp");
inline const QString NO_SETTINGS_HELP =
    QStringLiteral("die Einstellungen (bericht.conf) nicht lesen");
inline const QString HELP_HELP = QStringLiteral("diese Hilfe zeigen");
inline const QString VERSION_HELP = QStringLiteral("die Version zeigen");

// A wrong command line; the words all programs share are command_texts'.
QString not_a_date(const QString& value, const QString& option);
QString one_range_only(const QString& first, const QString& second);
// Each `option` as the place it was given writes it: "--runden" on the
// command line, "runden" in the settings.
QString empty_range(const QString& from_option, const QString& from, const QString& to_option,
                    const QString& to);
QString exclusive_options(const QString& first, const QString& second);
QString not_round_minutes(const QString& value, const QString& option, int most);
QString not_a_level(const QString& value, const QString& option);
QString level_without_rounding(const QString& level_option, const QString& round_option);
QString not_a_rate(const QString& value, const QString& option);
QString rate_without_group(const QString& value, const QString& option);
QString group_rated_twice(const QString& first, const QString& second);
QString not_a_descriptor(const QString& value, const QString& option);

// The settings file: read, not readable, or a line of it refused (`why`
// names the option as the command line writes it), and why a line is.
QString settings_read(const QString& path);
QString settings_unreadable(const QString& path, const Fault& reason);
QString settings_refused(const QString& path, qsizetype line, const QString& why);
inline const QString SETTING_NOT_UTF8 = QStringLiteral("Die Zeile ist kein gültiges UTF-8.");
inline const QString SETTING_WITHOUT_NAME = QStringLiteral("Vor „=“ fehlt der Name der Option.");
// A line that names no option it may: with dashes before its name, a group
// for an option that has none, a name no option has, an option only the
// command line takes, a value missing or one too many.
enum class SettingRefusal { Dashes, Group, Unknown, OnlyOnCommandLine, NoValue, Value };
QString setting_refused(SettingRefusal why, const QString& name);
QString setting_given_twice(const QString& key, qsizetype first_line);
QString setting_with_control(const QString& value, const QString& option);

// A group's rate that matches no group of the report's entries.
using wording::rate_without_entries;

// Which log was read, and what of it was left out.
QString log_read(const QString& path);
using wording::skipped;
// "12 Einträge ausgelassen (Mittagspause: 6:36:00)."; `texts` the largest
// first, their texts as they may be shown.
QString left_out(qsizetype entries, const QList<std::pair<QString, qint64>>& texts);

// No log to read.
// Why a log could not be read, or not to its end.
using wording::fault;

// The workbook written, or why not.
QString workbook_written(const QString& path);
QString output_not_written(const QString& path, const OutputFailure& failure);

// The views. Their marks and headings stand in the table and the CSV alike.
inline const QString RUNNING = QStringLiteral("läuft");
inline const QString NEGATIVE = QStringLiteral("negativ");
using wording::NO_ENTRIES;
inline const QString DAY_SUM = QStringLiteral("Summe");
inline const QString TIME_HEADING = QStringLiteral("Zeit");
inline const QString ENTRIES_HEADING = QStringLiteral("Einträge");
inline const QString TEXT_HEADING = QStringLiteral("Text");
QString range_line(const QString& range);
QString grand_total(const QString& total, const QString& hours, qsizetype entries);
// "1 Eintrag", "3 Einträge".
QString entry_count(qsizetype entries);
// What follows the grand total when there are amounts.
QString total_amount(const QString& amount);
// "1.041,25 €", for the text views.
QString euros(qint64 cents);
// The same in UTF-8, made in place: a grid of a bill has an amount a row.
struct EuroText {
    std::array<char, 40> chars{};
    qsizetype size = 0;

    QByteArrayView view() const { return QByteArrayView(chars.data(), size); }
    // In characters, as the views pad: "€" is three bytes.
    qsizetype width() const;
};
EuroText euro_text(qint64 cents);
// "Montag, 14.12.2026": a day's heading, or a range of one day.
QString long_date(QDate day);
// "14.12.2026", as a range names its days and the workbook a day before 1900.
QString german_date(QDate day);
// "läuft", "negativ", both or neither, as a note beside an entry or a sum.
QString notes(bool running, bool negative);
// Rounding: the line under the range (the view per day shows the time
// without rounding in parentheses), the end of the grand total line and the
// heading of the time before rounding.
QString rounding_note(int minutes, RoundingLevel level, bool unrounded_in_parentheses);
QString unrounded_total(const QString& total);
// What the report chose and bills, under the range and the rounding:
// "Auswahl: nur „kunde*“; ohne „mittagspause“." and "Stundensatz: 85,00 €,
// für „Kunde Müller“ 95,00 €."; the CSV's rows of them begin with their kind.
QString selection_note(const TextFilter& filter);
QString rates_note(const Rates& rates);
inline const QString SELECTION_ROW = QStringLiteral("Auswahl");
inline const QString ROUNDING_ROW = QStringLiteral("Rundung");
inline const QString RATES_ROW = QStringLiteral("Satz");
inline const QString UNROUNDED_HEADING = QStringLiteral("Zeit ohne Rundung");
// The view per group: the heading of its names, as texts are written.
inline const QString GROUP_AND_TEXT_HEADING = QStringLiteral("Gruppe: Text");
inline const QString AMOUNT_HEADING = QStringLiteral("Betrag");
// The grid: "KW 51/2026" over a week, "Mo 14.12." over a day.
QString week_heading(QDate monday);
QString day_heading(QDate day);

// The CSV's header rows and the kinds of row in its first column.
inline const QStringList DAYS_CSV_HEADER{QStringLiteral("Art"),   QStringLiteral("Datum"),
                                         QStringLiteral("Start"), QStringLiteral("Ende"),
                                         QStringLiteral("Zeit"),  QStringLiteral("Stunden"),
                                         QStringLiteral("Text"),  QStringLiteral("Hinweis")};
inline const QStringList TEXTS_CSV_HEADER{QStringLiteral("Art"),      QStringLiteral("Text"),
                                          QStringLiteral("Einträge"), QStringLiteral("Zeit"),
                                          QStringLiteral("Stunden"),  QStringLiteral("Hinweis")};
inline const QStringList GRID_CSV_HEADER{
    QStringLiteral("Art"),   QStringLiteral("Woche"),   QStringLiteral("Text"),
    QStringLiteral("Mo"),    QStringLiteral("Di"),      QStringLiteral("Mi"),
    QStringLiteral("Do"),    QStringLiteral("Fr"),      QStringLiteral("Sa"),
    QStringLiteral("So"),    QStringLiteral("Summe"),   QStringLiteral("Stunden"),
    QStringLiteral("Hinweis")};
inline const QStringList GROUPS_CSV_HEADER{
    QStringLiteral("Art"),   QStringLiteral("Gruppe"),  QStringLiteral("Text"),
    QStringLiteral("Einträge"), QStringLiteral("Zeit"), QStringLiteral("Stunden"),
    QStringLiteral("Hinweis")};
inline const QString ENTRY_ROW = QStringLiteral("Eintrag");
// Before a week's rows in the grid, with its days' headings.
inline const QString WEEK_ROW = QStringLiteral("Woche");
inline const QString GROUP_ROW = QStringLiteral("Gruppe");
inline const QString WEEK_SUM_ROW = QStringLiteral("Wochensumme");
inline const QString DAY_SUM_ROW = QStringLiteral("Tagessumme");
inline const QString TEXT_ROW = QStringLiteral("Text");
inline const QString TOTAL_ROW = QStringLiteral("Gesamt");

// The workbook: its title, its sheets, a sheet's continuation ("Einträge 2")
// and the headings not shared with the views.
inline constexpr auto WORKBOOK_TITLE = "Pensumo-Bericht";
inline const QString ENTRIES_SHEET = QStringLiteral("Einträge");
inline const QString WEEK_SHEET = QStringLiteral("Woche");
inline const QString TEXTS_SHEET = QStringLiteral("Nach Text");
inline const QString GROUPS_SHEET = QStringLiteral("Nach Gruppe");
inline const QString GROUP_HEADING = QStringLiteral("Gruppe");
QString continued_sheet(const QString& name, int part);
inline const QString DATE_HEADING = QStringLiteral("Datum");
inline const QString START_HEADING = QStringLiteral("Start");
inline const QString END_HEADING = QStringLiteral("Ende");
inline const QString HOURS_HEADING = QStringLiteral("Stunden");
inline const QString NOTE_HEADING = QStringLiteral("Hinweis");
// A printed page's footer: its number (the code &P) and the pages' (&N).
inline const QString PAGE_FOOTER = QStringLiteral("&CSeite &P von &N");

// A range at the head of a view.
inline const QString ALL_ENTRIES = QStringLiteral("alle Einträge");
QString range_until(QDate last);
QString range_from(QDate first);
QString range_of_days(QDate first, QDate last);
// What follows a range that is a whole week or month.
QString week_note(int week, int week_year);
QString month_note(QDate first);

// Standard output could not be written, for the system's `reason`.
QString output_failed(const QString& reason);
// A module of the report's could not be loaded from `path`; `reason` is the
// loader's.
enum class Module { Pdf, Workbook };
QString module_missing(Module module, const std::filesystem::path& path, const QString& reason);
QString no_pdf_written(const QString& why);

// For printf alone, as they are written when memory may have run out.
inline constexpr HaltTexts HALT{PROGRAM, "%s: Nicht genug Arbeitsspeicher für den Bericht.\n",
                                "%s: Der Bericht ist abgebrochen: %s.\n",
                                "%s: Der Bericht ist aus unbekanntem Grund abgebrochen.\n"};

} // namespace report_texts
