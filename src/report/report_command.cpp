// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_command.h"

#include "logfile/log_file.h"
#include "pensumo_version.h"
#include "report/report.h"
#include "report/report_output.h"
#include "report/visible_text.h"
#include "tasklog/task_entry.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <array>

namespace {

constexpr int HELP_COLUMN = 24;

struct OptionSpec {
    QStringList names;
    QString value_name;
    QString description;
};

struct OptionGroup {
    QString heading;
    QList<OptionSpec> options;
};

const QString VON = QStringLiteral("von");
const QString BIS = QStringLiteral("bis");
const QString DATEI = QStringLiteral("datei");
const QString NACH_TEXT = QStringLiteral("nach-text");
const QString CSV = QStringLiteral("csv");
const QString HELP = QStringLiteral("help");
const QString VERSION = QStringLiteral("version");

const std::array<std::pair<QLatin1StringView, RangeShortcut>, 5> SHORTCUTS{{
    {QLatin1StringView("heute"), RangeShortcut::Today},
    {QLatin1StringView("gestern"), RangeShortcut::Yesterday},
    {QLatin1StringView("woche"), RangeShortcut::Week},
    {QLatin1StringView("letzte-woche"), RangeShortcut::LastWeek},
    {QLatin1StringView("monat"), RangeShortcut::Month},
}};

// The options as the help lists them; the parser is built from the same list.
QList<OptionGroup> option_groups() {
    return {
        {QStringLiteral("Zeitraum (ohne Angabe: --woche):"),
         {
             {{VON},
              QStringLiteral("DATUM"),
              QStringLiteral("ab diesem Tag (JJJJ-MM-TT); ohne --bis bis zum\nletzten Eintrag")},
             {{BIS},
              QStringLiteral("DATUM"),
              QStringLiteral("bis einschließlich diesem Tag; ohne --von ab dem\nersten Eintrag")},
             {{QStringLiteral("heute")}, {}, QStringLiteral("heute")},
             {{QStringLiteral("gestern")}, {}, QStringLiteral("gestern")},
             {{QStringLiteral("woche")},
              {},
              QStringLiteral("diese Kalenderwoche nach ISO 8601, Montag bis\nSonntag")},
             {{QStringLiteral("letzte-woche")}, {}, QStringLiteral("die Kalenderwoche davor")},
             {{QStringLiteral("monat")}, {}, QStringLiteral("dieser Kalendermonat")},
         }},
        {QStringLiteral("Ansicht (ohne Angabe: je Tag jeder Eintrag, darunter die Tagessumme):"),
         {
             {{NACH_TEXT},
              {},
              QStringLiteral("eine Zeile je Text mit Summe und Zahl der\nEinträge, die größte "
                             "Summe zuerst")},
             {{CSV},
              {},
              QStringLiteral("dieselben Zeilen als CSV für eine\nTabellenkalkulation: UTF-8, "
                             "durch Semikolon\ngetrennt, Texte in Anführungszeichen, die\n"
                             "Stunden auch als Dezimalzahl mit Komma (1,50)")},
         }},
        {QStringLiteral("Protokoll:"),
         {
             {{DATEI},
              QStringLiteral("PFAD"),
              QStringLiteral("dieses Protokoll lesen statt tasks_log.tmp")},
         }},
        {QStringLiteral("Sonstiges:"),
         {
             {{QStringLiteral("h"), HELP}, {}, QStringLiteral("diese Hilfe zeigen")},
             {{QStringLiteral("v"), VERSION}, {}, QStringLiteral("die Version zeigen")},
         }},
    };
}

QString option_label(const OptionSpec& option) {
    QStringList names;
    for (const QString& name : option.names)
        names << (name.size() == 1 ? u'-' + name : QStringLiteral("--") + name);
    QString label = names.join(QStringLiteral(", "));
    if (!option.value_name.isEmpty())
        label += u'=' + option.value_name;
    return (option.names.first().size() == 1 ? QStringLiteral("  ") : QStringLiteral("      ")) +
           label;
}

QString help_text() {
    QString text = QStringLiteral(
        "Aufruf: pensumo-bericht [OPTION]...\n"
        "Zählt die Zeiten im Protokoll von Pensumo zusammen: je Tag oder je Text, für\n"
        "einen Zeitraum, als Tabelle oder als CSV für eine Tabellenkalkulation.\n"
        "\n"
        "Das Protokoll wird nur gelesen, nie geändert oder gesperrt; Pensumo darf dabei\n"
        "geöffnet sein. Ohne --datei wird tasks_log.tmp im aktuellen Ordner gelesen\n"
        "und, wenn es dort keines gibt, das Protokoll, das Pensumo aus dem\n"
        "Anwendungsmenü führt: tasks_log.tmp in $XDG_DATA_HOME/pensumo, meist\n"
        "~/.local/share/pensumo. Welche Datei gelesen wurde, steht in der\n"
        "Standardfehlerausgabe.\n");
    for (const OptionGroup& group : option_groups()) {
        text += u'\n' + group.heading + u'\n';
        for (const OptionSpec& option : group.options) {
            const QString label = option_label(option);
            const QStringList lines = option.description.split(u'\n');
            text += label.leftJustified(HELP_COLUMN - 1) + u' ' + lines.first() + u'\n';
            for (qsizetype line = 1; line < lines.size(); ++line)
                text += QString(HELP_COLUMN, u' ') + lines[line] + u'\n';
        }
    }
    text += QStringLiteral(
        "\n"
        "Zählweise:\n"
        "  Ein Eintrag zählt an seinem Startdatum (Spalte Datum), auch wenn er über\n"
        "  Mitternacht reicht, mit seiner gespeicherten Gesamtzeit, auch über 24\n"
        "  Stunden. Der laufende Eintrag (wie im Fenster der letzte mit Status\n"
        "  Running) zählt bis jetzt und ist mit „läuft“ markiert. Eine negative\n"
        "  Gesamtzeit (die Uhr wurde zurückgestellt) zählt, wie sie ist, und ist mit\n"
        "  „negativ“ markiert. Texte gelten als gleich, wenn sie ohne Leerraum am\n"
        "  Anfang und Ende genau übereinstimmen. Am Ende jeder Ansicht steht die\n"
        "  Gesamtsumme, auch in Stunden als Dezimalzahl.\n"
        "\n"
        "  Steuerzeichen im Protokoll, die ein Terminal ausführen würde, erscheinen\n"
        "  sichtbar, das Escape-Zeichen etwa als \\x1b, auch im CSV; das Protokoll\n"
        "  bleibt, wie es ist.\n"
        "\n"
        "  Zeilen, die auch Pensumo überspringt, und Einträge ohne lesbares Datum\n"
        "  oder ohne lesbare Gesamtzeit zählen nicht; wie viele es sind, steht in der\n"
        "  Standardfehlerausgabe („3 Zeilen übersprungen: ...“).\n"
        "\n"
        "Exit-Status:\n"
        "  0  der Bericht ist ausgegeben\n"
        "  1  die Ausgabe konnte nicht geschrieben werden\n"
        "  2  falscher Aufruf, kein Protokoll gefunden, Protokoll nicht lesbar oder\n"
        "     der Bericht brach ab (etwa aus Mangel an Arbeitsspeicher)\n"
        "\n"
        "Beispiele:\n"
        "  pensumo-bericht\n"
        "      diese Woche, je Tag\n"
        "  pensumo-bericht --letzte-woche --nach-text\n"
        "      die letzte Woche, je Text\n"
        "  pensumo-bericht --von=2026-12-01 --bis=2026-12-31 --csv > dezember.csv\n"
        "      der Dezember 2026 für eine Tabellenkalkulation\n");
    return text;
}

QByteArray version_text() {
    return QByteArrayLiteral(
        "pensumo-bericht (Pensumo) " PENSUMO_VERSION "\n"
        "Copyright (C) 2026 Die Pensumo-Autoren\n"
        "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.\n"
        "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
        "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.\n");
}

QByteArray message(const QString& text) {
    return QByteArray(REPORT_PROGRAM) + ": " + text.toUtf8() + '\n';
}

ReportResult usage_error(const QString& text) {
    return {EXIT_USAGE_OR_FILE,
            {},
            message(text) + message(QStringLiteral("Hilfe mit „pensumo-bericht --help“."))};
}

ReportResult file_error(const QString& text) {
    return {EXIT_USAGE_OR_FILE, {}, message(text)};
}

// The system's and the core's reasons come without a full stop.
QString sentence(const QString& text) {
    return text.endsWith(u'.') ? text : text + u'.';
}

QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// QCommandLineParser explains in English; its two messages besides unknown
// options name the option in quotes.
QString parse_error(const QCommandLineParser& parser) {
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("Unbekannte Option „%1“.")
            .arg(dashed(parser.unknownOptionNames().first()));
    const QString error = parser.errorText();
    const QRegularExpressionMatch quoted =
        QRegularExpression(QStringLiteral("'(.*)'")).match(error);
    const QString option = quoted.hasMatch() ? quoted.captured(1) : QString();
    if (error.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("Nach „%1“ fehlt der Wert.").arg(option);
    if (error.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("„%1“ nimmt keinen Wert.").arg(option);
    return QStringLiteral("Ungültige Befehlszeile: ") + error;
}

struct RangeChoice {
    ReportRange range;
    std::optional<QString> error;
};

std::optional<QDate> date_option(const QCommandLineParser& parser, const QString& name,
                                 std::optional<QString>& error) {
    if (!parser.isSet(name))
        return QDate();
    const QString value = parser.value(name);
    const std::optional<QDate> date = parse_date(value.toUtf8());
    if (!date)
        error = QStringLiteral("„%1“ bei --%2 ist kein Datum der Form JJJJ-MM-TT, wie 2026-12-14.")
                    .arg(value, name);
    return date;
}

RangeChoice choose_range(const QCommandLineParser& parser, QDate today) {
    QStringList chosen;
    ReportRange range = shortcut_range(RangeShortcut::Week, today);
    for (const auto& [name, shortcut] : SHORTCUTS)
        if (parser.isSet(name)) {
            chosen << dashed(name);
            range = shortcut_range(shortcut, today);
        }
    if (parser.isSet(VON) || parser.isSet(BIS))
        chosen << dashed(parser.isSet(VON) ? VON : BIS);
    if (chosen.size() > 1)
        return {{},
                QStringLiteral("Nur ein Zeitraum auf einmal: „%1“ und „%2“ schließen einander aus.")
                    .arg(chosen[0], chosen[1])};
    if (!parser.isSet(VON) && !parser.isSet(BIS))
        return {range, std::nullopt};

    std::optional<QString> error;
    const std::optional<QDate> first = date_option(parser, VON, error);
    const std::optional<QDate> last = date_option(parser, BIS, error);
    if (error)
        return {{}, error};
    if (first->isValid() && last->isValid() && *first > *last)
        return {{},
                QStringLiteral("Der Zeitraum ist leer: --von=%1 liegt nach --bis=%2.")
                    .arg(parser.value(VON), parser.value(BIS))};
    return {{*first, *last}, std::nullopt};
}

QString skipped_message(const Report& report) {
    const qsizetype skipped = report.skipped_lines + report.unreadable_entries;
    QStringList kinds;
    if (report.skipped_lines > 0)
        kinds << QStringLiteral("%1 nicht im Format des Protokolls").arg(report.skipped_lines);
    if (report.unreadable_entries > 0)
        kinds << QStringLiteral("%1 ohne lesbares Datum oder lesbare Gesamtzeit")
                     .arg(report.unreadable_entries);
    return QStringLiteral("%1 %2 übersprungen: %3.")
        .arg(skipped)
        .arg(skipped == 1 ? QStringLiteral("Zeile") : QStringLiteral("Zeilen"))
        .arg(kinds.join(QStringLiteral(", ")));
}

// QCommandLineParser hands out QStrings, in which bytes that are not UTF-8
// are lost; the file is opened by the bytes of its argument, found the way
// the parser went through them. Only after a successful parse: every
// argument is then an option or an option's value.
std::filesystem::path raw_value(const QList<QByteArray>& arguments, const QString& name) {
    const QByteArray option = "--" + name.toLatin1();
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QByteArray& argument = arguments[at];
        if (argument.startsWith(option + '='))
            return argument.sliced(option.size() + 1).toStdString();
        if (argument == option && at + 1 < arguments.size())
            return arguments[at + 1].toStdString();
        for (const QString& valued : {VON, BIS})
            if (argument == "--" + valued.toLatin1())
                ++at;
    }
    return {};
}

QString missing_menu_folder(MenuFolder::Missing missing) {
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

struct LogRead {
    std::filesystem::path path;
    ReportReading reading;
    // No log here and none in the menu's folder.
    std::optional<QString> not_found;
};

// The named file, or else tasks_log.tmp here, or else the menu's.
LogRead read_log(const std::optional<std::filesystem::path>& named, const ReportRange& range,
                 const ReportContext& context) {
    const std::filesystem::path here = named.value_or(LOG_FILE_NAME);
    LogRead read{here, read_report(here, range, context.now), std::nullopt};
    if (read.reading.log.exists || named)
        return read;
    const MenuFolder& menu = context.menu_folder;
    if (menu.missing) {
        read.not_found =
            QStringLiteral("Kein Protokoll gefunden: „%1“ gibt es im aktuellen Ordner "
                           "nicht, und das Anwendungsmenü hat keinen Ordner, da %2.")
                .arg(QLatin1StringView(LOG_FILE_NAME), missing_menu_folder(*menu.missing));
        return read;
    }
    read.path = menu.path / LOG_FILE_NAME;
    read.reading = read_report(read.path, range, context.now);
    if (!read.reading.log.exists)
        read.not_found = QStringLiteral("Kein Protokoll gefunden: weder „%1“ im aktuellen Ordner "
                                        "noch „%2“ aus dem Anwendungsmenü.")
                             .arg(QLatin1StringView(LOG_FILE_NAME), visible_path(read.path));
    return read;
}

QString absolute_path(const std::filesystem::path& path) {
    std::error_code no_current_folder;
    const std::filesystem::path absolute = std::filesystem::absolute(path, no_current_folder);
    return visible_path(no_current_folder ? path : absolute.lexically_normal());
}

ReportResult report_of(const LogRead& read, const QCommandLineParser& parser,
                       const ReportRange& range) {
    ReportResult result;
    result.err = message(QStringLiteral("Protokoll: ") + absolute_path(read.path));
    const Report& report = read.reading.report;
    if (report.read_error)
        result.err += message(*report.read_error);
    if (report.skipped_lines + report.unreadable_entries > 0)
        result.err += message(skipped_message(report));
    const bool by_text = parser.isSet(NACH_TEXT);
    if (parser.isSet(CSV))
        result.out = by_text ? texts_csv(report) : days_csv(report);
    else
        result.out = by_text ? texts_text(report, range) : days_text(report, range);
    return result;
}

ReportResult report_from_log(const QList<QByteArray>& arguments, const QCommandLineParser& parser,
                             const ReportRange& range, const ReportContext& context) {
    std::optional<std::filesystem::path> named;
    if (parser.isSet(DATEI))
        named = raw_value(arguments, DATEI);
    const LogRead read = read_log(named, range, context);
    if (read.not_found)
        return file_error(*read.not_found);
    const ReportReading::Log& log = read.reading.log;
    if (!log.exists)
        return file_error(
            QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(visible_path(read.path)));
    if (log.error && !log.invalid_line)
        return file_error(QStringLiteral("„%1“ kann nicht gelesen werden: %2")
                              .arg(visible_path(read.path), sentence(*log.error)));
    return report_of(read, parser, range);
}

} // namespace

ReportResult run_report(const QList<QByteArray>& arguments, const ReportContext& context) {
    QCommandLineParser parser;
    for (const OptionGroup& group : option_groups())
        for (const OptionSpec& option : group.options)
            parser.addOption(
                QCommandLineOption(option.names, option.description, option.value_name));
    QStringList decoded;
    for (const QByteArray& argument : arguments)
        decoded << QString::fromLocal8Bit(argument);
    if (!parser.parse(decoded))
        return usage_error(parse_error(parser));
    if (parser.isSet(HELP))
        return {EXIT_REPORTED, help_text().toUtf8(), {}};
    if (parser.isSet(VERSION))
        return {EXIT_REPORTED, version_text(), {}};
    if (!parser.positionalArguments().isEmpty())
        return usage_error(QStringLiteral("Unerwartetes Argument „%1“.")
                               .arg(parser.positionalArguments().first()));
    for (const QString& name : {VON, BIS, DATEI})
        if (parser.values(name).size() > 1)
            return usage_error(QStringLiteral("„--%1“ ist mehrfach angegeben.").arg(name));
    const RangeChoice range = choose_range(parser, context.now.date());
    if (range.error)
        return usage_error(*range.error);
    return report_from_log(arguments, parser, range.range, context);
}
