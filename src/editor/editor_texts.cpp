// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_texts.h"

#include "command/command_line.h"
#include "logfile/log_file.h"
#include "logfile/reason_text.h"
#include "wording/visible_text.h"
#include "wording/wording.h"

#include <QStringList>

namespace editor_texts {

namespace {

const QString UNTOUCHED = QStringLiteral("das Protokoll bleibt, wie es ist.");
// The same as a sentence of its own, after one that ends in a reason.
const QString UNTOUCHED_ALONE = QStringLiteral("Das Protokoll bleibt, wie es ist.");

QString too_many(qsizetype fields) {
    const QString extra =
        fields == 8 ? QStringLiteral("ein Feld") : QStringLiteral("%1 Felder").arg(fields - 7);
    return QStringLiteral("hat %1 zu viel: %2 statt 7, durch | getrennt.").arg(extra).arg(fields);
}

QString line_fault(const LineProblem& problem) {
    using Kind = LineProblem::Kind;
    switch (problem.kind) {
    case Kind::NotUtf8:
        return QStringLiteral("ist kein gültiges UTF-8.");
    case Kind::FieldCount:
        return QStringLiteral("hat %1 statt 7 Felder, durch | getrennt.").arg(problem.fields);
    case Kind::ExtraFields:
        return too_many(problem.fields);
    case Kind::BarInText:
        return QStringLiteral("Der Text enthält ein |, das die Felder trennt.");
    case Kind::BreakInText:
        return QStringLiteral("Ein Zeilenumbruch im Text teilt den Eintrag.");
    case Kind::Date:
        return QStringLiteral("Das Datum hat nicht die Form JJJJ-MM-TT.");
    case Kind::NoSuchDate:
        return QStringLiteral("Das Datum %1 gibt es nicht. ").arg(problem.given) +
               wording::no_such_date_reason(problem.date);
    case Kind::Start:
        return QStringLiteral("Der Start ist keine Uhrzeit der Form HH:MM:SS.");
    case Kind::End:
        return QStringLiteral("Das Ende ist keine Uhrzeit der Form HH:MM:SS.");
    case Kind::Total:
        return QStringLiteral("Die Gesamtzeit ist weder leer noch eine Dauer der Form H:MM:SS.");
    case Kind::EmptyText:
        return QStringLiteral("Der Text ist leer.");
    case Kind::Status:
        return QStringLiteral("Der Status ist weder Running noch Stopped.");
    case Kind::RunningWithTotal:
        return QStringLiteral("Ein laufender Eintrag (Running) hat keine Gesamtzeit; um ihn zu "
                              "beenden, bitte das Ende eintragen.");
    case Kind::TotalContradicts:
        return QStringLiteral("Die Gesamtzeit %1 passt nicht zu Start und Ende, die %2 ergeben; "
                              "leer wird sie neu berechnet.")
            .arg(problem.given, problem.derived);
    case Kind::EndBeforeStart:
        return QStringLiteral("Das Ende liegt vor dem Start, ohne Tageswechsel: Die Gesamtzeit "
                              "%1 passt nicht zu einem Ende am Tag danach, das %2 ergibt; leer "
                              "wird sie neu berechnet.")
            .arg(problem.given, problem.derived);
    case Kind::SecondRunning:
        return QStringLiteral("Noch ein laufender Eintrag neben dem in Zeile %1; nur einer darf "
                              "laufen.")
            .arg(problem.other_line);
    }
    return {};
}

// "1 Eintrag geändert, 2 gelöscht": the noun after the first number only.
QString counts(const CheckedLog& checked) {
    const std::pair<qsizetype, QString> parts[] = {{checked.changed, QStringLiteral("geändert")},
                                                   {checked.deleted, QStringLiteral("gelöscht")},
                                                   {checked.added, QStringLiteral("neu")}};
    QStringList named;
    for (const auto& [count, what] : parts) {
        if (count == 0)
            continue;
        const QString noun = count == 1 ? QStringLiteral(" Eintrag") : QStringLiteral(" Einträge");
        named << QString::number(count) + (named.isEmpty() ? noun : QString()) + u' ' + what;
    }
    return named.isEmpty() ? QStringLiteral("die Reihenfolge der Einträge geändert")
                           : named.join(QStringLiteral(", "));
}

QString moment(const QDateTime& moment) {
    return moment.toString(u"dd.MM.yyyy HH:mm:ss");
}

} // namespace

QString help() {
    return QStringLiteral(
        "Aufruf: pensumo-bearbeiten [--datei=PFAD]\n"
        "        pensumo-bearbeiten [--datei=PFAD] --beenden-um=ZEIT\n"
        "Berichtigt das Protokoll von Pensumo: öffnet eine Kopie im Editor, prüft jede\n"
        "Zeile und ersetzt das Protokoll erst, wenn alles stimmt. Mit --beenden-um\n"
        "beendet es den laufenden Eintrag ohne Editor.\n"
        "\n"
        "Ohne --datei wird tasks_log.tmp im aktuellen Ordner bearbeitet und, wenn es\n"
        "dort keines gibt, das Protokoll, das Pensumo aus dem Anwendungsmenü führt:\n"
        "tasks_log.tmp in $XDG_DATA_HOME/pensumo, meist ~/.local/share/pensumo.\n"
        "Solange ein Fenster von Pensumo das Protokoll geöffnet hat, bleibt es\n"
        "unberührt, und während der Bearbeitung öffnet es kein Fenster.\n"
        "\n"
        "Optionen:\n"
        "      --datei=PFAD       dieses Protokoll bearbeiten statt tasks_log.tmp\n"
        "      --beenden-um=ZEIT  den laufenden Eintrag um ZEIT beenden: HH:MM[:SS] an\n"
        "                         seinem Starttag, oder am Tag danach, wenn früher als\n"
        "                         sein Start; oder JJJJ-MM-TT HH:MM[:SS] oder\n"
        "                         TT.MM.JJJJ HH:MM[:SS]\n"
        "  -h, --help             diese Hilfe zeigen\n"
        "  -v, --version          die Version zeigen\n"
        "\n"
        "Bearbeiten:\n"
        "  Der Editor ist $VISUAL, sonst $EDITOR (an Leerzeichen in Wörter geteilt,\n"
        "  ohne Shell), sonst der erste von sensible-editor, editor, nano und vi. Er\n"
        "  bekommt eine Kopie in einem Ordner, den nur der Benutzer öffnen kann; sie\n"
        "  wird danach gelöscht.\n"
        "\n"
        "  Eine Zeile je Eintrag, sieben Felder durch | getrennt: Datum (JJJJ-MM-TT),\n"
        "  Start und Ende (HH:MM:SS), Gesamtzeit (H:MM:SS), Text, Bild und Status\n"
        "  (Running oder Stopped). Der laufende Eintrag hat weder Ende noch\n"
        "  Gesamtzeit, und nur einer darf laufen; ein Ende in seiner Zeile beendet\n"
        "  ihn. Wer eine Zeile löscht, löscht den Eintrag.\n"
        "\n"
        "  Wo Start oder Ende geändert sind und die Gesamtzeit leer ist oder wie\n"
        "  zuvor, wird sie neu berechnet wie im Fenster: Ein Ende vor dem Start liegt\n"
        "  am Tag danach. Eine von Hand geänderte Gesamtzeit muss dazu passen, auf\n"
        "  ganze Tage genau.\n"
        "\n"
        "  Eine falsche Zeile wird mit ihrer Nummer und dem Grund genannt. Im Terminal\n"
        "  fragt pensumo-bearbeiten dann, ob weiter bearbeitet oder verworfen wird;\n"
        "  sonst bleibt der bearbeitete Text neben dem Protokoll als\n"
        "  tasks_log.tmp.bearbeitet-JJJJMMTT-HHMMSS.\n"
        "\n"
        "  Ist alles richtig, fragt pensumo-bearbeiten im Terminal noch nach, wenn\n"
        "  ein Ende vor dem Start eines Eintrags liegt, der nicht schon über\n"
        "  Mitternacht lief, und die Gesamtzeit daraus berechnet würde, und wenn\n"
        "  alle Einträge oder mehr als die Hälfte gelöscht sind: (j)a, (b)earbeiten,\n"
        "  (v)erwerfen. Ohne Terminal bleibt dann der bearbeitete Text daneben; ein\n"
        "  Ende am Tag danach gilt auch so, wenn seine Gesamtzeit eingetragen ist.\n"
        "  Bevor das Protokoll ersetzt wird, bleibt seine vorige Fassung als\n"
        "  tasks_log.tmp.bak-JJJJMMTT-HHMMSS.\n"
        "\n"
        "  Endet pensumo-bearbeiten, während der Editor läuft, weil das Terminal\n"
        "  geschlossen wird (SIGHUP) oder durch SIGTERM, endet auch der Editor; das\n"
        "  Protokoll bleibt, wie es ist, und eine gespeicherte Änderung bleibt\n"
        "  ungeprüft als tasks_log.tmp.bearbeitet-JJJJMMTT-HHMMSS daneben.\n"
        "\n"
        "Exit-Status:\n"
        "  0  das Protokoll ist ersetzt, oder es gab nichts zu ändern\n"
        "  1  der bearbeitete Text hat Fehler, wurde verworfen oder ohne Terminal\n"
        "     nicht bestätigt; das Protokoll bleibt, wie es ist\n"
        "  2  falscher Aufruf, kein Protokoll, Pensumo hat es geöffnet, kein\n"
        "     laufender Eintrag, eine unmögliche ZEIT, kein Editor, oder das\n"
        "     Protokoll ließ sich nicht ersetzen\n"
        "\n"
        "Beispiele:\n"
        "  pensumo-bearbeiten\n"
        "      das Protokoll im Editor berichtigen\n"
        "  pensumo-bearbeiten --beenden-um=17:30\n"
        "      den vergessenen laufenden Eintrag um 17:30 beenden\n"
        "  EDITOR=mousepad pensumo-bearbeiten --datei=alt/tasks_log.tmp\n"
        "      ein anderes Protokoll in einem anderen Editor berichtigen\n");
}

QString not_a_stop_time(const QString& value) {
    return QStringLiteral("„%1“ ist keine Zeit der Form HH:MM[:SS], JJJJ-MM-TT HH:MM[:SS] oder "
                          "TT.MM.JJJJ HH:MM[:SS].")
        .arg(value);
}

QString no_such_stop_day(const QString& value, const DateReading& day) {
    return wording::no_such_date(value, dashed(STOP_OPTION), day);
}





QString folder_not_entered(const QString& folder, const QString& reason) {
    return QStringLiteral("In den Ordner „%1“ lässt sich nicht wechseln: %2")
        .arg(folder, as_sentence(reason));
}

QString name_not_utf8(const QString& path) {
    return QStringLiteral("„%1“ lässt sich nicht bearbeiten, da sein Name kein gültiges UTF-8 "
                          "ist. Bitte die Datei umbenennen.")
        .arg(path);
}

QString lock_refused(LogFolder::LockOutcome outcome, const QString& folder,
                     const QString& lock_file, const std::optional<Fault>& reason,
                     const QString& holder) {
    using Outcome = LogFolder::LockOutcome;
    if (outcome == Outcome::HeldElsewhere)
        return QStringLiteral("Pensumo hat das Protokoll im Ordner „%1“ geöffnet. Bitte zuerst "
                              "das Fenster schließen (oder die andere Bearbeitung beenden); ")
                   .arg(folder) +
               UNTOUCHED;
    if (outcome == Outcome::HeldOnOtherMachine)
        return QStringLiteral("Nach der Sperrdatei „%1“ hat Pensumo das Protokoll auf dem Rechner "
                              "„%2“ geöffnet. Läuft es dort nicht mehr, bitte die Sperrdatei "
                              "löschen.")
            .arg(lock_file, holder);
    const QString because =
        reason ? QStringLiteral(": ") + as_sentence(wording::fault(*reason)) : QStringLiteral(".");
    if (outcome == Outcome::LeftByOtherUser)
        return QStringLiteral("Die Sperrdatei „%1“ stammt von einem beendeten Pensumo des "
                              "Benutzers „%2“ und darf hier nicht gelöscht werden%3 Bitte die "
                              "Datei als „%2“ oder als Administrator löschen.")
            .arg(lock_file, holder, because);
    return QStringLiteral("Die Sperrdatei „%1“ konnte nicht angelegt werden").arg(lock_file) +
           because;
}

QString copy_not_made(const QString& reason) {
    return QStringLiteral("Die Kopie für den Editor ließ sich nicht anlegen: %1 ")
               .arg(as_sentence(reason)) +
           UNTOUCHED_ALONE;
}

QString editor_not_found() {
    return QStringLiteral("Kein Editor gefunden: Weder VISUAL noch EDITOR ist gesetzt, und "
                          "keiner von sensible-editor, editor, nano und vi ist da; ") +
           UNTOUCHED;
}

QString editor_not_started(const QString& command, const QString& reason) {
    return QStringLiteral("Der Editor „%1“ ließ sich nicht starten: %2 ")
               .arg(command, as_sentence(reason)) +
           UNTOUCHED_ALONE;
}

QString editor_failed(const QString& command, int status) {
    return QStringLiteral("Der Editor „%1“ endete mit Status %2; ").arg(command).arg(status) +
           UNTOUCHED;
}

QString editor_killed(const QString& command, int signal) {
    return QStringLiteral("Der Editor „%1“ wurde durch Signal %2 beendet; ")
               .arg(command)
               .arg(signal) +
           UNTOUCHED;
}

QString interrupted(int signal, bool changed) {
    const QString ended =
        QStringLiteral("Durch Signal %1 beendet, während der Editor lief").arg(signal);
    return changed ? ended + u'.' : ended + QStringLiteral("; ") + UNTOUCHED;
}

QString edited_unreadable(const Fault& reason) {
    return QStringLiteral("Die bearbeitete Kopie lässt sich nicht lesen: %1 ")
               .arg(as_sentence(wording::fault(reason))) +
           UNTOUCHED_ALONE;
}

QString unchanged(const QString& log) {
    return QStringLiteral("Keine Änderung; „%1“ bleibt, wie es ist.").arg(log);
}

QString problem(const LineProblem& problem) {
    if (problem.kind == LineProblem::Kind::BreakInText)
        return QStringLiteral("Zeilen %1 und %2: ").arg(problem.line).arg(problem.line + 1) +
               line_fault(problem);
    using Kind = LineProblem::Kind;
    if (problem.kind == Kind::NotUtf8 || problem.kind == Kind::FieldCount ||
        problem.kind == Kind::ExtraFields)
        return QStringLiteral("Zeile %1 ").arg(problem.line) + line_fault(problem);
    return QStringLiteral("Zeile %1: ").arg(problem.line) + line_fault(problem);
}

QString doubt(const Doubt& doubt) {
    switch (doubt.kind) {
    case Doubt::Kind::EndBeforeStart:
        return QStringLiteral("Zeile %1: Das Ende %2 liegt vor dem Start %3; über Mitternacht "
                              "ergibt das die Gesamtzeit %4.")
            .arg(doubt.line)
            .arg(doubt.end, doubt.start, doubt.total);
    case Doubt::Kind::AllDeleted:
        return doubt.deleted == 1
                   ? QStringLiteral("Der einzige Eintrag ist gelöscht.")
                   : QStringLiteral("Alle %1 Einträge sind gelöscht.").arg(doubt.deleted);
    case Doubt::Kind::BilledChanged:
        return (doubt.entries == 1
                    ? QStringLiteral("Ein Eintrag der Abrechnung %1 ist geändert oder gelöscht: ")
                          .arg(doubt.bill)
                    : QStringLiteral("%1 Einträge der Abrechnung %2 sind geändert oder gelöscht, "
                                     "zuerst ")
                          .arg(doubt.entries)
                          .arg(doubt.bill)) +
               QStringLiteral("%1 %2 „%3“.").arg(doubt.date, doubt.start, doubt.text);
    case Doubt::Kind::ManyDeleted:
        break;
    }
    return QStringLiteral("%1 von %2 Einträgen sind gelöscht, mehr als die Hälfte.")
        .arg(doubt.deleted)
        .arg(doubt.entries);
}

QString question(const Doubt& doubt) {
    switch (doubt.kind) {
    case Doubt::Kind::EndBeforeStart:
        return END_BEFORE_START_QUESTION;
    case Doubt::Kind::AllDeleted:
        return ALL_DELETED_QUESTION;
    case Doubt::Kind::BilledChanged:
        return BILLED_CHANGED_QUESTION;
    case Doubt::Kind::ManyDeleted:
        break;
    }
    return MANY_DELETED_QUESTION;
}

QString not_asked(const Doubt& doubt) {
    const QString unasked = QStringLiteral(" Ohne Terminal lässt sich nicht nachfragen");
    if (doubt.kind == Doubt::Kind::EndBeforeStart)
        return editor_texts::doubt(doubt) + unasked +
               QStringLiteral("; für ein Ende am Tag danach bitte die Gesamtzeit %1 eintragen.")
                   .arg(doubt.total);
    return editor_texts::doubt(doubt) + unasked + u'.';
}

QString record_not_read(const QString& record, const QString& why) {
    return QStringLiteral("Das Verzeichnis der Abrechnungen „%1“ kann nicht gelesen werden: %2 "
                          "Änderungen an abgerechneten Einträgen werden nicht erkannt.")
        .arg(record, why);
}

QString edit_kept(const QString& copy) {
    return QStringLiteral("Das Protokoll bleibt, wie es ist; der bearbeitete Text liegt in "
                          "„%1“.")
        .arg(copy);
}

QString edit_not_kept(const Fault& reason) {
    return QStringLiteral("Das Protokoll bleibt, wie es ist; der bearbeitete Text ließ sich "
                          "nicht daneben sichern: ") +
           as_sentence(wording::fault(reason));
}

QString derived(const DerivedTotal& total) {
    return QStringLiteral("Zeile %1: Gesamtzeit aus Start und Ende: %2")
        .arg(total.line)
        .arg(total.total);
}

QString ended(const EndedRunning& ended) {
    return QStringLiteral("Zeile %1: Der laufende Eintrag ist um %2 beendet, Gesamtzeit %3.")
        .arg(ended.line)
        .arg(ended.end, ended.total);
}

QString replaced(const QString& log, const CheckedLog& checked) {
    return QStringLiteral("„%1“ ersetzt: %2.").arg(log, counts(checked));
}

QString nothing_running(const QString& log) {
    return QStringLiteral("In „%1“ läuft kein Eintrag; ").arg(log) + UNTOUCHED;
}

QString unreadable_start(const TaskEntry& running) {
    return QStringLiteral("Der laufende Eintrag „%1“ hat kein lesbares Datum oder keinen "
                          "lesbaren Start; bitte ohne %2 berichtigen.")
        .arg(visible_text(running.Text), dashed(STOP_OPTION));
}

QString before_start(const StoppedLog& stopped) {
    return QStringLiteral("Das Ende %1 läge vor dem Start des laufenden Eintrags „%2“ am %3 "
                          "%4; ")
               .arg(moment(stopped.end), visible_text(stopped.entry.Text),
                    entry_date(stopped.entry.Datum).toString(u"dd.MM.yyyy"),
                    stopped.entry.Start_Uhrzeit) +
           UNTOUCHED;
}

QString in_future(const StoppedLog& stopped) {
    return QStringLiteral("Das Ende %1 liegt in der Zukunft; ").arg(moment(stopped.end)) +
           UNTOUCHED;
}

QString stopped(const StoppedLog& stopped) {
    const QDateTime start(entry_date(stopped.entry.Datum),
                          entry_time(stopped.entry.Start_Uhrzeit));
    return QStringLiteral("„%1“ beendet: %2 bis %3, Gesamtzeit %4.")
        .arg(visible_text(stopped.entry.Text), moment(start), moment(stopped.end),
             stopped.entry.Zeit_gesamt);
}

QString previous_kept(const QString& copy) {
    return QStringLiteral("Die vorige Fassung bleibt als „%1“.").arg(copy);
}

QString changed_meanwhile(const QString& copy) {
    return QStringLiteral("Ein anderes Programm hatte das Protokoll inzwischen geändert; diese "
                          "Fassung bleibt als „%1“.")
        .arg(copy);
}

QString not_replaced(const LogFolder::SaveFailure& failure) {
    const QString cause = failure.backup_missing
                              ? QStringLiteral("Die Sicherungskopie ließ sich nicht anlegen: ")
                              : QString();
    return QStringLiteral("Das Protokoll bleibt, wie es ist: ") + cause +
           as_sentence(wording::fault(failure.reason));
}

QString replaced_but(const LogFolder::SaveFailure& failure) {
    if (!failure.after_replacing)
        return as_sentence(wording::fault(failure.reason));
    return QStringLiteral("Das Protokoll ist ersetzt, doch was ein anderes Programm währenddessen "
                          "hineinschrieb, ließ sich nicht sichern: ") +
           as_sentence(wording::fault(failure.reason));
}

} // namespace editor_texts
