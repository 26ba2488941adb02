// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_texts.h"

#include "command/command_texts.h"
#include "logfile/log_file.h"
#include "logfile/reason_text.h"
#include "logfile/settings_file.h"
#include "report/report.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

#include <QLocale>
#include <algorithm>
#include <charconv>

namespace report_texts {

namespace {

QLocale german() {
    return QLocale(QLocale::German, QLocale::Germany);
}

// What a failed step of writing an output file did, before the system's reason.
QString failed_step(const OutputFailure& failure) {
    switch (failure.step) {
    // Refused before any step; output_not_written words them whole.
    case OutputFailure::Step::NotAFile:
    case OutputFailure::Step::KeptFile:
    case OutputFailure::Step::NameTakenOver:
    case OutputFailure::Step::ModuleMissing:
        break;
    case OutputFailure::Step::Create:
        return QStringLiteral("Neben ihr kann keine Datei angelegt werden");
    case OutputFailure::Step::Write:
        return QStringLiteral("Das Schreiben ist gescheitert");
    case OutputFailure::Step::Sync:
        return QStringLiteral("Sie kann nicht auf den Datenträger gebracht werden");
    case OutputFailure::Step::Rename:
        return QStringLiteral("Sie kann nicht unter ihren Namen gestellt werden");
    }
    return {};
}

QString kept_file(OutputFailure::Kept kept) {
    switch (kept) {
    case OutputFailure::Kept::Lock:
        return QStringLiteral("Unter diesem Namen steht die Sperrdatei des Protokolls, das der "
                              "Bericht liest.");
    case OutputFailure::Kept::Copy:
        return QStringLiteral("Unter diesem Namen steht eine Sicherungskopie des Protokolls, das "
                              "der Bericht liest.");
    case OutputFailure::Kept::Record:
        return QStringLiteral("Unter diesem Namen steht das Verzeichnis der Abrechnungen des "
                              "Protokolls, das der Bericht liest.");
    case OutputFailure::Kept::Log:
        break;
    }
    return QStringLiteral("Unter diesem Namen steht das Protokoll, das der Bericht liest.");
}

// The system's reason where it gave one, else the library's own words.
QString failure_reason(const OutputFailure& failure) {
    if (failure.system_error != 0)
        return qt_error_string(failure.system_error);
    if (!failure.library_words.isEmpty())
        return QStringLiteral("libxlsxwriter meldet „%1“").arg(failure.library_words);
    return QStringLiteral("Grund unbekannt");
}

} // namespace

QString german_date(QDate day) {
    return day.toString(u"dd.MM.yyyy");
}

QString help_intro() {
    return QStringLiteral(
        "Aufruf: pensumo-bericht [OPTION]...\n"
        "Zählt die Zeiten im Protokoll von Pensumo zusammen: je Tag, je Text oder je\n"
        "Woche und Tag, für einen Zeitraum, als Tabelle, als CSV oder als Arbeitsmappe\n"
        "für eine Tabellenkalkulation, auf Wunsch für die Abrechnung gerundet.\n"
        "\n"
        "Das Protokoll wird nur gelesen, nie geändert oder gesperrt; Pensumo darf dabei\n"
        "geöffnet sein. Ohne --datei wird tasks_log.tmp im aktuellen Ordner gelesen\n"
        "und, wenn es dort keines gibt, das Protokoll, das Pensumo aus dem\n"
        "Anwendungsmenü führt: tasks_log.tmp in $XDG_DATA_HOME/pensumo, meist\n"
        "~/.local/share/pensumo. Welche Datei gelesen wurde, steht in der\n"
        "Standardfehlerausgabe.\n");
}

QString help_rules() {
    return QStringLiteral(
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
        "  Mit --runden allein zählt jeder Eintrag, auch der laufende, aufgerundet auf\n"
        "  das nächste Vielfache; was schon darauf liegt, auch 0:00:00, bleibt. Jede\n"
        "  Summe ist die Summe der gerundeten Einträge, sodass die Zeilen die\n"
        "  Gesamtsumme ergeben; die Zeit ohne Rundung steht daneben. Eine negative\n"
        "  Gesamtzeit ist ein Fehler im Protokoll, keine Arbeit: Sie bleibt\n"
        "  ungerundet, wie sie ist, und „negativ“ markiert.\n"
        "\n"
        "  --runden-je wählt, was aufgerundet wird: eintrag jeden Eintrag für sich\n"
        "  (für wen jeder Anruf zählt), text-und-tag die Zeit eines Textes an einem\n"
        "  Tag, tag die Zeit eines ganzen Tages. Was gemeinsam gerundet wird, teilt\n"
        "  das Hinzugefügte im Verhältnis seiner Zeiten, sodass auch die Zeilen je\n"
        "  Text oder je Gruppe die Gesamtsumme ergeben. Die Ansicht je Tag zeigt bei\n"
        "  text-und-tag je Text und Tag eine Zeile mit der Zahl seiner Einträge, bei\n"
        "  tag die Einträge nur mit ihrer Zeit ohne Rundung und gerundet die\n"
        "  Tagessumme.\n"
        "\n"
        "  Stunden als Dezimalzahl sind auf Hundertstel so verteilt, dass die Zeilen\n"
        "  genau die Summe darüber und die Gesamtsumme ergeben (größter Rest), in\n"
        "  der Arbeitsmappe ebenso.\n"
        "\n"
        "  Ein MUSTER bei --nur und --ohne gilt für den ganzen Text, ohne Leerraum an\n"
        "  den Enden und ohne auf Groß- und Kleinschreibung zu achten; * steht für\n"
        "  beliebig viele Zeichen: --ohne mittagspause, --nur 'kunde müller:*'. Wie\n"
        "  viele Einträge ausgelassen sind, steht mit ihren Texten und Zeiten in der\n"
        "  Standardfehlerausgabe („12 Einträge ausgelassen (Mittagspause: 6:36:00).“).\n"
        "\n"
        "  Die Gruppe eines Textes ist sein Teil vor dem ersten „: “: „Kunde Müller:\n"
        "  Angebot“ gehört zu „Kunde Müller“, ein Text ohne „: “ ist seine eigene\n"
        "  Gruppe und steht in einer Zeile.\n"
        "\n"
        "  Mit --satz steht neben den Stunden jeder Zeile ihr Betrag: ihre Stunden,\n"
        "  wie sie dastehen, mal ihrem Satz, auf den Cent gerundet (mit --runden die\n"
        "  gerundeten Stunden); jede Summe ist die Summe ihrer Zeilen. So lässt sich\n"
        "  jede Zeile nachrechnen. Von der genauen Zeit mal Satz weicht eine Zeile\n"
        "  um weniger als eine Hundertstelstunde mal Satz ab (bei 85 € weniger als\n"
        "  0,86 €), der Gesamtbetrag bei einem Satz in Euro ohne Cent um höchstens\n"
        "  eine halbe (bei 85 € 0,425 €); Cent im Satz runden je Zeile um höchstens\n"
        "  einen halben Cent, verschiedene Sätze je Zeile um weniger als eine\n"
        "  Hundertstelstunde mal ihrem Unterschied. Bei verschiedenen Sätzen kann\n"
        "  der Gesamtbetrag darum je Ansicht um einige Cent abweichen; die Ansicht je\n"
        "  Tag nennt den der Ansicht je Text. --satz 'GRUPPE=BETRAG' oder „satz\n"
        "  GRUPPE = BETRAG“ gibt einer Gruppe einen eigenen Satz. Die Gruppe passt\n"
        "  wie ein MUSTER ohne *, auch mit ae, oe, ue und ss für ä, ö, ü und ß, mit\n"
        "  einem Doppelpunkt dahinter oder in Anführungszeichen; ein Satz, der zu\n"
        "  keinem Eintrag passt, steht in der Standardfehlerausgabe. Jede Ansicht\n"
        "  nennt unter dem Zeitraum die Rundung, die Auswahl und die Sätze.\n"
        "\n"
        "  Steuerzeichen im Protokoll, die ein Terminal ausführen würde, erscheinen\n"
        "  sichtbar, das Escape-Zeichen etwa als \\x1b, auch im CSV und in der\n"
        "  Arbeitsmappe, ebenso U+FFFE und U+FFFF als \\ufffe und \\uffff; das\n"
        "  Protokoll bleibt, wie es ist. Im CSV beginnt ein Feld aus dem Protokoll,\n"
        "  das mit =, +, -, @, einem Tabulator oder Wagenrücklauf beginnt, mit\n"
        "  einem ', damit keine Tabellenkalkulation es als Formel ausführt.\n"
        "\n"
        "  Zeilen, die auch Pensumo überspringt, Zeilen, die kein gültiges UTF-8 sind\n"
        "  (etwa von Hand in Latin-1 geschrieben), und Einträge ohne lesbares Datum\n"
        "  oder ohne lesbare Gesamtzeit zählen nicht; wie viele es sind, steht in der\n"
        "  Standardfehlerausgabe („3 Zeilen übersprungen: ...“).\n"
        "\n"
        "Einstellungen:\n"
        "  Jeder Bericht, auch jeder aus dem Anwendungsmenü, liest zuerst\n"
        "  $XDG_CONFIG_HOME/pensumo/bericht.conf, meist ~/.config/pensumo/bericht.conf,\n"
        "  falls es sie gibt. Jede Zeile nennt eine lange Option ohne die Striche\n"
        "  davor: „runden = 15“, eine Option ohne Wert allein („nach-text“); eine\n"
        "  Option, die mehrmals gelten darf, steht auf mehreren Zeilen, und\n"
        "  „satz GRUPPE = BETRAG“ nennt den Satz einer Gruppe. Leerraum um Name und\n"
        "  Wert zählt nicht; leere Zeilen und Zeilen, die mit # beginnen, zählen\n"
        "  nicht. Jede Zeile wird geprüft wie eine Option beim Aufruf; eine Zeile,\n"
        "  die nicht passt, ist ein Fehler, der die Datei und die Nummer der Zeile\n"
        "  nennt und die Option, wie die Zeile sie schreibt (Exit-Status 2).\n"
        "  --datei, --xlsx, --help und --version gelten nur beim Aufruf. Eine Option\n"
        "  beim Aufruf ersetzt alle Zeilen derselben Option und die Zeilen jeder\n"
        "  Option, die sie ausschließt (--xlsx etwa csv, --nach-tag nach-gruppe),\n"
        "  und eine Angabe des Zeitraums jede Zeile, die einen Zeitraum nennt.\n"
        "  --keine-einstellungen lässt die Datei ungelesen. Welche Datei gelesen\n"
        "  wurde, steht in der Standardfehlerausgabe. Ein Beispiel:\n"
        "\n"
        "    # Abrechnung: Viertelstunden je Text und Tag, ohne Pausen\n"
        "    runden = 15\n"
        "    runden-je = text-und-tag\n"
        "    ohne = Mittagspause\n"
        "    satz = 85\n"
        "    # ein eigener Stundensatz für die Gruppe „Kunde Müller“\n"
        "    satz Kunde Müller = 95\n"
        "\n"
        "Arbeitsmappe:\n"
        "  --xlsx schreibt vier Blätter: „Einträge“ mit einer Zeile je Eintrag (Datum,\n"
        "  Start und Ende als Datum und Uhrzeit, Zeit als Dauer, Stunden als Zahl, die\n"
        "  Gruppe, der Text immer als Text, nie als Formel; wo Einträge gemeinsam\n"
        "  gerundet werden, ihre genaue Zeit), „Woche“ mit dem Raster und den\n"
        "  Stunden jeder Summe, „Nach Text“ und „Nach Gruppe“ mit der Gesamtsumme;\n"
        "  mit --satz auch die Beträge als Zahlen in Euro, jeder die gezeigten\n"
        "  Stunden mal dem Satz. Jede Spalte von Stunden und Beträgen ergibt als\n"
        "  Summe genau die Gesamtsumme darunter. Jedes Blatt nennt oben, was der\n"
        "  Bericht rundet, auswählt und berechnet, und wird auf A4 quer und eine\n"
        "  Seite breit gedruckt, mit seiner Kopfzeile auf jeder Seite, dem Zeitraum\n"
        "  im Kopf und der Seitenzahl im Fuß der Seite. Die Datei entsteht unter\n"
        "  einem vorläufigen Namen daneben und erhält ihren Namen erst, wenn sie\n"
        "  vollständig ist; scheitert etwas, bleibt eine ältere Datei dieses Namens\n"
        "  unverändert. Ist DATEI das gelesene Protokoll (unter welchem Namen auch\n"
        "  immer) oder keine gewöhnliche Datei, sondern etwa ein Ordner, eine Pipe\n"
        "  oder ein Gerät, wird nichts geschrieben.\n"
        "\n"
        "Abrechnung:\n"
        "  --abrechnen verzeichnet neben dem Protokoll in PROTOKOLL.abrechnungen die\n"
        "  Nummer, den Tag, Zeitraum und Auswahl der Rechnung und jeden ihrer\n"
        "  Einträge, sobald der Bericht geschrieben ist. Spätere Berichte zeigen\n"
        "  „abgerechnet mit NUMMER“ beim Eintrag, im Hinweis der CSV und der\n"
        "  Arbeitsmappe; ein Eintrag, der nach seiner Abrechnung geändert oder\n"
        "  gelöscht wurde, wird auf der Standardfehlerausgabe genannt. Ein\n"
        "  Verzeichnis, das sich nicht lesen lässt oder beschädigt ist, hält keinen\n"
        "  Bericht auf: Er sagt es und zählt nichts als abgerechnet.\n"
        "\n"
        "Aus dem Anwendungsmenü:\n"
        "  Der Eintrag von Pensumo bietet „Bericht dieser Woche“, „Bericht letzter\n"
        "  Woche“, „Bericht dieses Monats“, „Bericht letzten Monats“ und „Arbeitszeit\n"
        "  letzten Monats“. Sie schreiben die Arbeitsmappe des Protokolls aus dem Menü\n"
        "  in den Ordner „Pensumo-Berichte“ im Dokumente-Ordner (xdg-user-dir\n"
        "  DOCUMENTS, sonst im Home-Ordner), etwa Pensumo-KW51-2026.xlsx,\n"
        "  Pensumo-2026-12.xlsx oder Arbeitszeit-2026-12.xlsx, und\n"
        "  öffnen sie mit dem Standardprogramm (xdg-open). Eine Arbeitsmappe, die\n"
        "  seit dem letzten Bericht geändert wurde oder geöffnet ist, bleibt, wie sie\n"
        "  ist; der neue Bericht kommt dann daneben unter den ersten freien Namen,\n"
        "  etwa „Pensumo-2026-12 (2).xlsx“, und ein Hinweis nennt ihn. Gibt es kein\n"
        "  Standardprogramm für .xlsx, sagt ein Hinweis, wo die Arbeitsmappe liegt.\n"
        "  Die Einstellungen gelten auch hier. Was scheitert, auch eine Zeile der\n"
        "  Einstellungen, die nicht passt, zeigt ein Dialog.\n"
        "\n"
        "Exit-Status:\n"
        "  0  der Bericht ist ausgegeben\n"
        "  1  die Ausgabe, die Arbeitsmappe oder ein Stundennachweis konnte nicht\n"
        "     geschrieben werden, oder eine Abrechnung wurde abgelehnt oder nicht\n"
        "     verzeichnet\n"
        "  2  falscher Aufruf, Einstellungen nicht lesbar oder mit einer Zeile, die\n"
        "     nicht passt, kein Protokoll gefunden, Protokoll nicht lesbar oder der\n"
        "     Bericht brach ab (etwa aus Mangel an Arbeitsspeicher)\n"
        "\n"
        "Beispiele:\n"
        "  pensumo-bericht\n"
        "      diese Woche, je Tag\n"
        "  pensumo-bericht --letzte-woche --nach-text\n"
        "      die letzte Woche, je Text\n"
        "  pensumo-bericht --von=2026-12-01 --bis=2026-12-31 --csv > dezember.csv\n"
        "      der Dezember 2026 für eine Tabellenkalkulation\n"
        "  pensumo-bericht --letzter-monat --runden=15 --xlsx=abrechnung.xlsx\n"
        "      der letzte Monat, auf Viertelstunden gerundet, als Arbeitsmappe\n"
        "  pensumo-bericht --monat --nach-gruppe --ohne=mittagspause --satz=85\n"
        "      dieser Monat je Kunde mit Betrag, ohne die Mittagspausen\n");
}

QString not_a_date(const QString& value, const QString& option) {
    return QStringLiteral("„%1“ bei %2 ist kein Datum der Form TT.MM.JJJJ oder JJJJ-MM-TT, wie "
                          "14.12.2026 oder 2026-12-14.")
        .arg(value, option);
}

QString settings_unreadable(const QString& path, const Fault& reason) {
    const QString why =
        reason.kind == Fault::Kind::TooLarge
            ? QStringLiteral("Sie ist mit %1 Bytes größer, als Einstellungen sein können "
                             "(höchstens %2 Bytes).")
                  .arg(reason.number)
                  .arg(MAX_SETTINGS_BYTES)
            : as_sentence(fault(reason));
    return QStringLiteral("Die Einstellungen „%1“ können nicht gelesen werden: %2").arg(path, why);
}

QString settings_refused(const QString& path, qsizetype line, const QString& why) {
    return QStringLiteral("Einstellungen „%1“, Zeile %2: %3").arg(path).arg(line).arg(why);
}

QString setting_refused(SettingRefusal why, const QString& name) {
    switch (why) {
    case SettingRefusal::Dashes: {
        QString bare = name;
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        return QStringLiteral("Die Optionen stehen hier ohne Striche davor: „%1“ statt „%2“.")
            .arg(bare, name);
    }
    case SettingRefusal::Group:
        return QStringLiteral("„%1“ gilt nicht je Gruppe; eine Gruppe nennt nur „satz GRUPPE = "
                              "BETRAG“, einen Wochentag nur „soll TAG = DAUER“.")
            .arg(name);
    case SettingRefusal::Unknown:
        return command_texts::unknown_option(name);
    case SettingRefusal::OnlyOnCommandLine:
        return QStringLiteral("„%1“ gilt nur beim Aufruf, nicht in den Einstellungen.").arg(name);
    case SettingRefusal::NoValue:
        return QStringLiteral("Nach „%1“ fehlt „= WERT“.").arg(name);
    case SettingRefusal::Value:
        break;
    }
    return QStringLiteral("„%1“ nimmt keinen Wert; es steht allein auf seiner Zeile.").arg(name);
}

QString setting_given_twice(const QString& key, qsizetype first_line) {
    return QStringLiteral("„%1“ steht schon in Zeile %2.").arg(key).arg(first_line);
}

QString setting_with_control(const QString& value, const QString& option) {
    return QStringLiteral("„%1“ bei %2 enthält ein Steuerzeichen.").arg(value, option);
}

QString one_range_only(const QString& first, const QString& second) {
    return QStringLiteral("Nur ein Zeitraum auf einmal: „%1“ und „%2“ schließen einander aus.")
        .arg(first, second);
}

QString empty_range(const QString& from_option, const QString& from, const QString& to_option,
                    const QString& to) {
    return QStringLiteral("Der Zeitraum ist leer: %1=%2 liegt nach %3=%4.")
        .arg(from_option, from, to_option, to);
}

QString exclusive_options(const QString& first, const QString& second) {
    return QStringLiteral("„%1“ und „%2“ schließen einander aus.").arg(first, second);
}

QString not_round_minutes(const QString& value, const QString& option, int most) {
    return QStringLiteral("„%1“ bei %2 ist keine ganze Zahl von Minuten von 1 bis %3, "
                          "wie 15.")
        .arg(value, option)
        .arg(most);
}

QString not_a_level(const QString& value, const QString& option) {
    return QStringLiteral("„%1“ bei %2 ist keine Stufe: eintrag, text-und-tag oder tag.")
        .arg(value, option);
}

QString level_without_rounding(const QString& level_option, const QString& round_option) {
    return QStringLiteral("%1 gilt nur mit %2, das die Minuten nennt.")
        .arg(level_option, round_option);
}

QString not_a_rate(const QString& value, const QString& option) {
    return QStringLiteral("„%1“ bei %2 ist kein Betrag in Euro wie 85 oder 85,50.")
        .arg(value, option);
}

QString rate_without_group(const QString& value, const QString& option) {
    return QStringLiteral("„%1“ bei %2 nennt vor „=“ keine Gruppe, wie „Kunde Müller=95“.")
        .arg(value, option);
}

QString group_rated_twice(const QString& first, const QString& second) {
    return QStringLiteral("„%1“ und „%2“ nennen dieselbe Gruppe; sie hat nur einen Satz.")
        .arg(visible_text(first), visible_text(second));
}

QString output_failed(const QString& reason) {
    return QStringLiteral("Die Ausgabe konnte nicht geschrieben werden: ") + reason;
}

QString not_a_descriptor(const QString& value, const QString& option) {
    return QStringLiteral("„%1“ bei %2 ist keine Nummer eines Dateideskriptors.")
        .arg(value, option);
}

QString left_out(qsizetype entries, const QList<std::pair<QString, qint64>>& texts) {
    constexpr qsizetype MOST_NAMED = 5;
    QStringList named;
    for (const auto& [text, seconds] : texts.first(std::min(texts.size(), MOST_NAMED)))
        named << QStringLiteral("%1: %2").arg(text, format_total_seconds(seconds));
    if (texts.size() > MOST_NAMED) {
        qint64 rest = 0;
        for (const auto& text : texts.sliced(MOST_NAMED))
            rest = add_saturating(rest, text.second);
        named << QStringLiteral("%1 weitere Texte: %2")
                     .arg(texts.size() - MOST_NAMED)
                     .arg(format_total_seconds(rest));
    }
    return QStringLiteral("%1 %2 ausgelassen (%3).")
        .arg(entries)
        .arg(entries == 1 ? QStringLiteral("Eintrag") : QStringLiteral("Einträge"),
             named.join(QStringLiteral("; ")));
}

QString log_read(const QString& path) {
    return QStringLiteral("Protokoll: ") + path;
}

QString settings_read(const QString& path) {
    return QStringLiteral("Einstellungen: ") + path;
}

QString workbook_written(const QString& path) {
    return QStringLiteral("Arbeitsmappe: ") + path;
}

QString output_not_written(const QString& path, const OutputFailure& failure) {
    const QString refused = QStringLiteral("Die Arbeitsmappe „%1“ wird nicht geschrieben: ");
    if (failure.step == OutputFailure::Step::KeptFile)
        return refused.arg(path) + kept_file(failure.kept);
    if (failure.step == OutputFailure::Step::NotAFile)
        return refused.arg(path) +
               QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei, sondern %1.")
                   .arg(wording::found(failure.found));
    if (failure.step == OutputFailure::Step::ModuleMissing)
        return refused.arg(path) + module_missing(Module::Workbook, failure.module,
                                                  failure.library_words);
    if (failure.step == OutputFailure::Step::NameTakenOver)
        return QStringLiteral("Die Arbeitsmappe „%1“ kann nicht geschrieben werden: Unter ihrem "
                              "vorläufigen Namen steht inzwischen etwas anderes, das ein anderes "
                              "Programm dorthin gelegt hat. Nichts wurde ersetzt.")
            .arg(path);
    return QStringLiteral("Die Arbeitsmappe „%1“ kann nicht geschrieben werden. %2: %3")
        .arg(path, failed_step(failure), as_sentence(failure_reason(failure)));
}

QString range_line(const QString& range) {
    return QStringLiteral("Zeitraum: ") + range;
}

QString grand_total(const QString& total, const QString& hours, qsizetype entries) {
    const QString counted =
        entries == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträgen").arg(entries);
    return QStringLiteral("Gesamt: %1 (%2 Stunden) in %3").arg(total, hours, counted);
}

QString entry_count(qsizetype entries) {
    return entries == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträge").arg(entries);
}

QString total_amount(const QString& amount) {
    return QStringLiteral(", Betrag ") + amount;
}

QString euros(qint64 cents) {
    return QString::fromUtf8(euro_text(cents).view());
}

qsizetype EuroText::width() const {
    return std::count_if(chars.begin(), chars.begin() + size,
                         [](char byte) { return (byte & 0xc0) != 0x80; });
}

EuroText euro_text(qint64 cents) {
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    std::array<char, 20> digits{};
    const qsizetype count =
        std::to_chars(digits.begin(), digits.end(), magnitude / 100).ptr - digits.data();
    EuroText text;
    char* end = text.chars.data();
    if (cents < 0)
        *end++ = '-';
    for (qsizetype at = 0; at < count; ++at) {
        // A point before every three digits counted from the last.
        if (at > 0 && (count - at) % 3 == 0)
            *end++ = '.';
        *end++ = digits[std::size_t(at)];
    }
    *end++ = ',';
    *end++ = char('0' + magnitude % 100 / 10);
    *end++ = char('0' + magnitude % 10);
    static constexpr QByteArrayView euro_sign(" €");
    end = std::copy(euro_sign.begin(), euro_sign.end(), end);
    text.size = end - text.chars.data();
    return text;
}

QString long_date(QDate day) {
    // QLocale's formatting takes thousands of instructions a date, and a
    // view per day of a long log has tens of thousands of days.
    constexpr int LAST_YEAR_OF_FOUR_DIGITS = 9999;
    if (day.year() < 1 || day.year() > LAST_YEAR_OF_FOUR_DIGITS)
        return german().toString(day, u"dddd, dd.MM.yyyy");
    static const std::array<QString, 7> day_names = [] {
        std::array<QString, 7> names;
        for (int weekday = 1; weekday <= 7; ++weekday)
            names[std::size_t(weekday - 1)] = german().dayName(weekday) + QStringLiteral(", ");
        return names;
    }();
    const auto digit = [](int value) { return char16_t(u'0' + value % 10); };
    const char16_t date[] = {
        digit(day.day() / 10),    digit(day.day()),        u'.',
        digit(day.month() / 10),  digit(day.month()),      u'.',
        digit(day.year() / 1000), digit(day.year() / 100), digit(day.year() / 10),
        digit(day.year())};
    QString text = day_names[std::size_t(day.dayOfWeek() - 1)];
    text.append(QStringView(date, std::ssize(date)));
    return text;
}

QString notes(bool running, bool negative) {
    QStringList notes;
    if (running)
        notes << RUNNING;
    if (negative)
        notes << NEGATIVE;
    return notes.join(QStringLiteral(", "));
}

QString rounding_note(int minutes, RoundingLevel level, bool unrounded_in_parentheses) {
    QString what = QStringLiteral("Jeder Eintrag ist");
    if (level == RoundingLevel::TextAndDay)
        what = QStringLiteral("Jeder Text ist je Tag");
    else if (level == RoundingLevel::Day)
        what = QStringLiteral("Jeder Tag ist");
    const QString note =
        minutes == 1 ? QStringLiteral("%1 auf volle Minuten aufgerundet").arg(what)
                     : QStringLiteral("%1 auf volle %2 Minuten aufgerundet").arg(what).arg(minutes);
    return note + (unrounded_in_parentheses ? QStringLiteral("; in Klammern die Zeit ohne Rundung.")
                                            : QStringLiteral("."));
}

QString selection_note(const TextFilter& filter) {
    const auto quoted = [](const QStringList& patterns) {
        QStringList shown;
        for (const QString& pattern : patterns)
            shown << u'„' + visible_text(pattern) + u'“';
        return shown.join(QStringLiteral(" oder "));
    };
    QStringList parts;
    if (!filter.only.isEmpty())
        parts << QStringLiteral("nur ") + quoted(filter.only);
    if (!filter.without.isEmpty())
        parts << QStringLiteral("ohne ") + quoted(filter.without);
    return QStringLiteral("Auswahl: %1.").arg(parts.join(QStringLiteral("; ")));
}

QString rates_note(const Rates& rates) {
    QStringList groups;
    for (const GroupRate& rate : rates.by_group)
        groups << QStringLiteral("für „%1“ %2").arg(visible_text(rate.group), euros(rate.cents));
    if (!rates.per_hour)
        return QStringLiteral("Stundensatz: %1, sonst keiner.")
            .arg(groups.join(QStringLiteral(", ")));
    groups.prepend(euros(*rates.per_hour));
    return QStringLiteral("Stundensatz: %1.").arg(groups.join(QStringLiteral(", ")));
}

QString unrounded_total(const QString& total) {
    return QStringLiteral(", ohne Rundung ") + total;
}

QString week_heading(QDate monday) {
    int week_year = 0;
    const int week = monday.weekNumber(&week_year);
    return QStringLiteral("KW %1/%2").arg(week).arg(week_year);
}

QString day_heading(QDate day) {
    static const QStringList weekdays{
        QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do"),
        QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("So")};
    return weekdays.at(day.dayOfWeek() - 1) + u' ' + day.toString(u"dd.MM.");
}

QString continued_sheet(const QString& name, int part) {
    return QStringLiteral("%1 %2").arg(name).arg(part);
}

QString range_until(QDate last) {
    return QStringLiteral("bis ") + german_date(last);
}

QString range_from(QDate first) {
    return QStringLiteral("ab ") + german_date(first);
}

QString range_of_days(QDate first, QDate last) {
    return german_date(first) + QStringLiteral(" bis ") + german_date(last);
}

QString week_note(int week, int week_year) {
    return QStringLiteral(" (KW %1/%2)").arg(week).arg(week_year);
}

QString month_note(QDate first) {
    return QStringLiteral(" (%1)").arg(german().toString(first, u"MMMM yyyy"));
}

QString module_missing(Module module, const std::filesystem::path& path, const QString& reason) {
    const QString what = module == Module::Pdf ? QStringLiteral("PDFs zeichnet")
                                               : QStringLiteral("Arbeitsmappen schreibt");
    return QStringLiteral("Die Bibliothek „%1“, mit der Pensumo %2, lässt sich nicht laden "
                          "(%3). Pensumo neu zu installieren bringt sie wieder.")
        .arg(visible_absolute_path(path), what, visible_text(reason));
}

QString no_pdf_written(const QString& why) {
    return QStringLiteral("Es wurde kein PDF geschrieben: ") + why;
}

} // namespace report_texts
