// SPDX-License-Identifier: GPL-3.0-or-later
// The edited log's check, the derived totals, the stopping of the running
// entry and the command line, as functions over small logs, and the messages
// that carry a reason.
#include "editor/edit_fixture.h"
#include "editor/edit_request.h"
#include "editor/editor_texts.h"
#include "editor/log_check.h"
#include "editor/stop_time.h"
#include "faults.h"
#include "logfile/log_file.h"
#include "sentences.h"

#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// LOG with `from` replaced by `to`, as an editor's one change.
QByteArray edited(const QByteArray& from, const QByteArray& to) {
    QByteArray log = LOG;
    return log.replace(from, to);
}

// The log check_edited_log found `text` to become.
QByteArray written_log(const CheckedLog& checked, const QByteArray& text) {
    PageBuffer log(text);
    write_checked_log(checked, log);
    return log.view().toByteArray();
}

QStringList problem_texts(const CheckedLog& checked) {
    QStringList texts;
    for (const LineProblem& problem : checked.problems)
        texts << editor_texts::problem(problem);
    return texts;
}

QDateTime naive(const char* day, const char* time) {
    return QDateTime(QDate::fromString(QLatin1String(day), Qt::ISODate),
                     QTime::fromString(QLatin1String(time), Qt::ISODate), Qt::UTC);
}

} // namespace

class TestLogCheck : public QObject {
    Q_OBJECT

private slots:
    void wrong_lines_are_named_data();
    void wrong_lines_are_named();
    void totals_derive_and_changes_count_data();
    void totals_derive_and_changes_count();
    void doubts_asked_data();
    void doubts_asked();
    void only_blank_lines_and_line_ends_change_nothing();
    void spaces_the_window_trims_change_nothing_data();
    void spaces_the_window_trims_change_nothing();
    void running_entry_stops_data();
    void running_entry_stops();
    void command_line_data();
    void command_line();
    void messages_join_sentences_data();
    void messages_join_sentences();
};

void TestLogCheck::wrong_lines_are_named_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("problems");
    const QByteArray stopped = "|No Image|Stopped\n";
    QTest::newRow("not UTF-8") << edited("Müller", "M\xfcller")
                               << QStringList{u"Zeile 3 ist kein gültiges UTF-8."_s};
    QTest::newRow("six fields")
        << edited("|Besprechung|No Image", "|Besprechung")
        << QStringList{u"Zeile 2 hat 6 statt 7 Felder, durch | getrennt."_s};
    QTest::newRow("bar in a text")
        << edited("Besprechung", "Besprechung | Protokoll")
        << QStringList{u"Zeile 2: Der Text enthält ein |, das die Felder trennt."_s};
    QTest::newRow("a field too many before the status")
        << edited("Besprechung|No Image|Stopped", "Besprechung|No Image||Stopped")
        << QStringList{u"Zeile 2 hat ein Feld zu viel: 8 statt 7, durch | getrennt."_s};
    QTest::newRow("a bar typed twice after the text")
        << edited("|Besprechung|", "|Besprechung||")
        << QStringList{u"Zeile 2 hat ein Feld zu viel: 8 statt 7, durch | getrennt."_s};
    QTest::newRow("a field too many before the end")
        << edited("09:15:00|12:10:00", "09:15:00||12:10:00")
        << QStringList{u"Zeile 2 hat ein Feld zu viel: 8 statt 7, durch | getrennt."_s};
    QTest::newRow("two fields too many")
        << edited("Besprechung|No Image|Stopped", "Besprechung|No Image|||Stopped")
        << QStringList{u"Zeile 2 hat 2 Felder zu viel: 9 statt 7, durch | getrennt."_s};
    QTest::newRow("line break in a text")
        << edited("Besprechung", "Besprechung\nProtokoll")
        << QStringList{u"Zeilen 2 und 3: Ein Zeilenumbruch im Text teilt den Eintrag."_s};
    QTest::newRow("lone CR in a text")
        << edited("Besprechung", "Besprechung\rProtokoll")
        << QStringList{u"Zeilen 2 und 3: Ein Zeilenumbruch im Text teilt den Eintrag."_s};
    QTest::newRow("date in the report's form")
        << edited("2026-12-14|09:15", "14.12.2026|09:15")
        << QStringList{u"Zeile 2: Das Datum hat nicht die Form JJJJ-MM-TT."_s};
    QTest::newRow("no 32nd of December")
        << edited("2026-12-14|09:15", "2026-12-32|09:15")
        << QStringList{u"Zeile 2: Das Datum 2026-12-32 gibt es nicht. Der Dezember 2026 hat 31 "
                       u"Tage."_s};
    QTest::newRow("no 31st of November")
        << edited("2026-12-14|09:15", "2026-11-31|09:15")
        << QStringList{u"Zeile 2: Das Datum 2026-11-31 gibt es nicht. Der November 2026 hat 30 "
                       u"Tage."_s};
    QTest::newRow("no month 13") << edited("2026-12-14|09:15", "2026-13-01|09:15")
                                 << QStringList{u"Zeile 2: Das Datum 2026-13-01 gibt es nicht. "
                                                u"Ein Jahr hat 12 Monate."_s};
    QTest::newRow("start hour 25")
        << edited("09:15:00", "25:10:00")
        << QStringList{u"Zeile 2: Der Start ist keine Uhrzeit der Form HH:MM:SS."_s};
    QTest::newRow("end without seconds")
        << edited("12:10:00", "12:10")
        << QStringList{u"Zeile 2: Das Ende ist keine Uhrzeit der Form HH:MM:SS."_s};
    QTest::newRow("total") << edited("2:55:00", "2h55")
                           << QStringList{u"Zeile 2: Die Gesamtzeit ist weder leer noch eine "
                                          u"Dauer der Form H:MM:SS."_s};
    QTest::newRow("empty text") << edited("|Besprechung|", "|  |")
                                << QStringList{u"Zeile 2: Der Text ist leer."_s};
    QTest::newRow("status")
        << edited("No Image|Running", "No Image|Läuft")
        << QStringList{u"Zeile 4: Der Status ist weder Running noch Stopped."_s};
    QTest::newRow("running with a total, no end")
        << edited("08:00:00||", "08:00:00||1:00:00")
        << QStringList{u"Zeile 4: Ein laufender Eintrag (Running) hat keine Gesamtzeit; um ihn "
                       u"zu beenden, bitte das Ende eintragen."_s};
    QTest::newRow("running with an end that is no time")
        << edited("08:00:00||", "08:00:00|9 Uhr|")
        << QStringList{u"Zeile 4: Das Ende ist keine Uhrzeit der Form HH:MM:SS."_s};
    QTest::newRow("two running")
        << edited("12:10:00|2:55:00|Besprechung|No Image|Stopped", "||Besprechung|No Image|Running")
        << QStringList{u"Zeile 2: Noch ein laufender Eintrag neben dem in Zeile 4; nur einer "
                       u"darf laufen."_s};
    QTest::newRow("total typed against start and end")
        << edited("12:10:00|2:55:00", "11:30:00|2:10:00")
        << QStringList{u"Zeile 2: Die Gesamtzeit 2:10:00 passt nicht zu Start und Ende, die "
                       u"2:15:00 ergeben; leer wird sie neu berechnet."_s};
    QTest::newRow("end before start without a day change")
        << edited("09:15:00|12:10:00|2:55:00", "12:10:00|09:15:00|-2:55:00")
        << QStringList{u"Zeile 2: Das Ende liegt vor dem Start, ohne Tageswechsel: Die "
                       u"Gesamtzeit -2:55:00 passt nicht zu einem Ende am Tag danach, das "
                       u"21:05:00 ergibt; leer wird sie neu berechnet."_s};
    QTest::newRow("every line its first fault, in order")
        << "2026-12-14|25:00:00|26:00:00|1:00:00||No Image|Stopped\n\n"
           "2026-12-14|08:00:00|09:00:00|5:00:00|Akte|No Image|Stopped\n"
           "kein Eintrag\n" + QByteArray(1 << 20, 'x') + stopped
        << QStringList{u"Zeile 1: Der Start ist keine Uhrzeit der Form HH:MM:SS."_s,
                       u"Zeile 3: Die Gesamtzeit 5:00:00 passt nicht zu Start und Ende, die "
                       u"1:00:00 ergeben; leer wird sie neu berechnet."_s,
                       u"Zeile 4 hat 1 statt 7 Felder, durch | getrennt."_s,
                       u"Zeile 5 hat 3 statt 7 Felder, durch | getrennt."_s};
}

// Each line is named with its first fault, and nothing else is to be done.
void TestLogCheck::wrong_lines_are_named() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, problems);
    const CheckedLog checked = check_edited_log(LOG, text);
    QCOMPARE(problem_texts(checked), problems);
    QVERIFY(!checked.unchanged);
    QVERIFY(checked.derived.isEmpty() && checked.ended.isEmpty() && checked.doubts.isEmpty());
}

void TestLogCheck::totals_derive_and_changes_count_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");
    // "line total" for each total derived.
    QTest::addColumn<QStringList>("derived");
    // Changed, deleted, new.
    QTest::addColumn<QList<qsizetype>>("counts");
    const QList<QByteArray> lines = LOG.split('\n');
    const QByteArray morning = lines[0] + '\n';
    const QByteArray meeting =
        "2026-12-14|09:15:00|11:30:00|2:15:00|Besprechung|No Image|Stopped\n";
    const QByteArray night = lines[2] + '\n';
    const QByteArray running = lines[3] + '\n';
    QTest::newRow("end earlier, total as before")
        << LOG << edited("12:10:00", "11:30:00") << morning + meeting + night + running
        << QStringList{u"2 2:15:00"_s} << QList<qsizetype>{1, 0, 0};
    QTest::newRow("total emptied")
        << LOG << edited("12:10:00|2:55:00", "11:30:00|") << morning + meeting + night + running
        << QStringList{u"2 2:15:00"_s} << QList<qsizetype>{1, 0, 0};
    QTest::newRow("end past midnight moved")
        << LOG << edited("00:25:30", "01:10:00")
        << morning + lines[1] + '\n' +
               "2026-12-14|22:40:00|01:10:00|2:30:00|Angebot Müller|No Image|Stopped\n" + running
        << QStringList{u"3 2:30:00"_s} << QList<qsizetype>{1, 0, 0};
    QTest::newRow("forgotten overnight, end on the start day")
        << QByteArray("2026-12-14|21:45:00|18:11:00|20:26:00|Angebot|No Image|Stopped\n")
        << QByteArray("2026-12-14|21:45:00|23:00:00|20:26:00|Angebot|No Image|Stopped\n")
        << QByteArray("2026-12-14|21:45:00|23:00:00|1:15:00|Angebot|No Image|Stopped\n")
        << QStringList{u"1 1:15:00"_s} << QList<qsizetype>{1, 0, 0};
    QTest::newRow("total typed a day longer")
        << LOG << edited("12:10:00|2:55:00", "11:30:00|26:15:00")
        << morning + "2026-12-14|09:15:00|11:30:00|26:15:00|Besprechung|No Image|Stopped\n" +
               night + running
        << QStringList() << QList<qsizetype>{1, 0, 0};
    QTest::newRow("text only, a negative total stays")
        << QByteArray("2026-12-14|10:00:00|09:59:50|-0:00:10|Akte|No Image|Stopped\n")
        << QByteArray("2026-12-14|10:00:00|09:59:50|-0:00:10|Akten|No Image|Stopped\n")
        << QByteArray("2026-12-14|10:00:00|09:59:50|-0:00:10|Akten|No Image|Stopped\n")
        << QStringList() << QList<qsizetype>{1, 0, 0};
    QTest::newRow("running entry stopped by hand, a line deleted, one added")
        << LOG
        << morning + night + "2026-12-15|08:00:00|08:45:00||Rückruf|No Image|Stopped\n" +
               "2026-12-15|09:00:00|09:30:00||Nachtrag|No Image|Stopped\n"
        << morning + night + "2026-12-15|08:00:00|08:45:00|0:45:00|Rückruf|No Image|Stopped\n" +
               "2026-12-15|09:00:00|09:30:00|0:30:00|Nachtrag|No Image|Stopped\n"
        << QStringList{u"3 0:45:00"_s, u"4 0:30:00"_s} << QList<qsizetype>{1, 1, 1};
    QTest::newRow("start changed, end kept")
        << LOG << edited("09:15:00|12:10:00", "09:40:00|12:10:00")
        << morning + "2026-12-14|09:40:00|12:10:00|2:30:00|Besprechung|No Image|Stopped\n" +
               night + running
        << QStringList{u"2 2:30:00"_s} << QList<qsizetype>{1, 0, 0};
    QTest::newRow("date changed")
        << LOG << edited("2026-12-14|09:15", "2026-12-13|09:15")
        << morning + "2026-12-13|09:15:00|12:10:00|2:55:00|Besprechung|No Image|Stopped\n" + night +
               running
        << QStringList() << QList<qsizetype>{1, 0, 0};
    QTest::newRow("running entry's date changed")
        << LOG << edited("2026-12-15|08:00", "2026-12-16|08:00")
        << morning + lines[1] + '\n' + night + "2026-12-16|08:00:00|||Rückruf|No Image|Running\n"
        << QStringList() << QList<qsizetype>{1, 0, 0};
    QTest::newRow("end typed into the running line")
        << LOG
        << edited("08:00:00|||Rückruf|No Image|Running",
                  "08:00:00|09:30:00||Rückruf|No Image|Running")
        << morning + lines[1] + '\n' + night +
               "2026-12-15|08:00:00|09:30:00|1:30:00|Rückruf|No Image|Stopped\n"
        << QStringList() << QList<qsizetype>{1, 0, 0};
    QTest::newRow("end and total typed into the running line, another one started")
        << LOG
        << edited("08:00:00|||Rückruf|No Image|Running",
                  "08:00:00|09:30:00|1:30:00|Rückruf|No Image|Running\n"
                  "2026-12-15|09:30:00|||Angebot|No Image|Running")
        << morning + lines[1] + '\n' + night +
               "2026-12-15|08:00:00|09:30:00|1:30:00|Rückruf|No Image|Stopped\n"
               "2026-12-15|09:30:00|||Angebot|No Image|Running\n"
        << QStringList() << QList<qsizetype>{1, 0, 1};
    QByteArray cr_lf = QByteArray(LOG).replace("\n", "\r\n");
    cr_lf.chop(2);
    QTest::newRow("CR LF endings, the last line without one")
        << cr_lf << QByteArray(cr_lf).replace("12:10:00|2:55:00", "11:30:00|")
        << morning + meeting + night + running << QStringList{u"2 2:15:00"_s}
        << QList<qsizetype>{1, 0, 0};
    QTest::newRow("a byte-order mark before the first line, the next one changed")
        << LOG << "\xef\xbb\xbf" + edited("12:10:00", "11:30:00")
        << morning + meeting + night + running << QStringList{u"2 2:15:00"_s}
        << QList<qsizetype>{1, 0, 0};
    QTest::newRow("first total emptied, no byte to spare after it")
        << LOG << edited("09:14:40|1:12:29", "09:14:40|") << LOG << QStringList{u"1 1:12:29"_s}
        << QList<qsizetype>{1, 0, 0};
    const QByteArray swapped = morning + night + lines[1] + '\n' + running;
    QTest::newRow("lines swapped") << LOG << swapped << swapped << QStringList()
                                   << QList<qsizetype>{0, 0, 0};
}

void TestLogCheck::totals_derive_and_changes_count() {
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, derived);
    QFETCH(QList<qsizetype>, counts);
    const CheckedLog checked = check_edited_log(original, text);
    QCOMPARE(problem_texts(checked), QStringList());
    QCOMPARE(written_log(checked, text), written);
    QStringList totals;
    for (const DerivedTotal& total : checked.derived)
        totals << QString::number(total.line) + u' ' + total.total;
    QCOMPARE(totals, derived);
    QCOMPARE((QList<qsizetype>{checked.changed, checked.deleted, checked.added}), counts);
}

void TestLogCheck::doubts_asked_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("doubts");
    const QList<QByteArray> lines = LOG.split('\n');
    const QByteArray night = lines[2] + '\n';
    QTest::newRow("end before start, total as before")
        << LOG << edited("12:10:00", "08:00:00")
        << QStringList{u"Zeile 2: Das Ende 08:00:00 liegt vor dem Start 09:15:00; über "
                       u"Mitternacht ergibt das die Gesamtzeit 22:45:00."_s};
    QTest::newRow("end before start, total emptied")
        << LOG << edited("12:10:00|2:55:00", "08:00:00|")
        << QStringList{u"Zeile 2: Das Ende 08:00:00 liegt vor dem Start 09:15:00; über "
                       u"Mitternacht ergibt das die Gesamtzeit 22:45:00."_s};
    QTest::newRow("end before start typed into the running line")
        << LOG << edited("08:00:00||", "08:00:00|07:30:00|")
        << QStringList{u"Zeile 4: Das Ende 07:30:00 liegt vor dem Start 08:00:00; über "
                       u"Mitternacht ergibt das die Gesamtzeit 23:30:00."_s};
    QTest::newRow("new entry ending before its start")
        << LOG << LOG + "2026-12-15|07:00:00|06:00:00||Post|No Image|Stopped\n"
        << QStringList{u"Zeile 5: Das Ende 06:00:00 liegt vor dem Start 07:00:00; über "
                       u"Mitternacht ergibt das die Gesamtzeit 23:00:00."_s};
    QTest::newRow("end before start, the total over midnight typed")
        << LOG << edited("12:10:00|2:55:00", "08:00:00|22:45:00") << QStringList();
    QTest::newRow("over midnight before the edit, end moved")
        << LOG << edited("00:25:30", "01:10:00") << QStringList();
    QTest::newRow("every entry deleted")
        << LOG << QByteArray("\n") << QStringList{u"Alle 4 Einträge sind gelöscht."_s};
    QTest::newRow("every entry replaced")
        << LOG << QByteArray("2026-12-16|08:00:00|09:00:00||Neu|No Image|Stopped\n")
        << QStringList{u"Alle 4 Einträge sind gelöscht."_s};
    QTest::newRow("three of four deleted, and an end before start")
        << LOG << night + "2026-12-15|07:00:00|06:00:00||Post|No Image|Stopped\n"
        << QStringList{u"3 von 4 Einträgen sind gelöscht, mehr als die Hälfte."_s,
                       u"Zeile 2: Das Ende 06:00:00 liegt vor dem Start 07:00:00; über "
                       u"Mitternacht ergibt das die Gesamtzeit 23:00:00."_s};
    const QByteArray post = "2026-12-15|07:00:00|06:00:00||Post|No Image|Stopped\n";
    QTest::newRow("a line copied before the line before it, which stands last")
        << lines[0] + '\n' + post << post + lines[0] + '\n' + post
        << QStringList{u"Zeile 3: Das Ende 06:00:00 liegt vor dem Start 07:00:00; über "
                       u"Mitternacht ergibt das die Gesamtzeit 23:00:00."_s};
    QTest::newRow("half deleted") << LOG << lines[0] + '\n' + night << QStringList();
    QTest::newRow("the only entry deleted")
        << lines[1] + '\n'
        << QByteArray() << QStringList{u"Der einzige Eintrag ist gelöscht."_s};
    QTest::newRow("half deleted, a date changed")
        << LOG << lines[0] + '\n' + QByteArray(lines[1]).replace("2026-12-14", "2026-12-13") + '\n'
        << QStringList();
}

// What may not be meant is asked about, deletions first, then line by line.
void TestLogCheck::doubts_asked() {
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, doubts);
    const CheckedLog checked = check_edited_log(original, text);
    QCOMPARE(problem_texts(checked), QStringList());
    QStringList asked;
    for (const Doubt& doubt : checked.doubts)
        asked << editor_texts::doubt(doubt);
    QCOMPARE(asked, doubts);
}

// What the window would read the same is no change, old faults included.
void TestLogCheck::only_blank_lines_and_line_ends_change_nothing() {
    const QByteArray with_fault = LOG + "kein Eintrag\n";
    QByteArray text = with_fault;
    text.replace("\n", "\r\n").prepend("\n  ").append("\n\n");
    const CheckedLog checked = check_edited_log(with_fault, text);
    QVERIFY(checked.unchanged);
    QCOMPARE(problem_texts(checked), QStringList());
    QVERIFY(!check_edited_log(LOG, LOG + "\n2026-12-15|x|y|z|a|b|c").unchanged);
}

// The window trims every white space character from a line, not only ASCII's.
void TestLogCheck::spaces_the_window_trims_change_nothing_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("no-break space after a line") << edited("Stopped\n", "Stopped\u00a0\n") << true;
    QTest::newRow("ideographic space before a line")
        << edited("2026-12-15|08", "\u30002026-12-15|08") << true;
    QTest::newRow("a line of no-break spaces") << LOG + "\u00a0\u00a0\n" << true;
    QTest::newRow("zero-width space, which is no white space")
        << edited("Stopped\n", "Stopped\u200b\n") << false;
    QTest::newRow("a byte that is not UTF-8") << edited("Stopped\n", "Stopped\xa0\n") << false;
}

void TestLogCheck::spaces_the_window_trims_change_nothing() {
    QFETCH(QByteArray, text);
    QFETCH(bool, unchanged);
    QCOMPARE(check_edited_log(LOG, text).unchanged, unchanged);
}

void TestLogCheck::running_entry_stops_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QByteArray>("at");
    QTest::addColumn<StoppedLog::Outcome>("outcome");
    // The log's running line afterwards, the rest staying as it was.
    QTest::addColumn<QByteArray>("line");
    using Outcome = StoppedLog::Outcome;
    const QByteArray stopped = "2026-12-14|22:40:00|00:25:00|1:45:00|Angebot|No Image|Stopped";
    const QByteArray night = "2026-12-14|22:40:00|||Angebot|No Image|Running";
    QTest::newRow("on its day")
        << night << QByteArray("23:10") << Outcome::Stopped
        << QByteArray("2026-12-14|22:40:00|23:10:00|0:30:00|Angebot|No Image|Stopped");
    QTest::newRow("after midnight") << night << QByteArray("00:25") << Outcome::Stopped
                                    << stopped;
    QTest::newRow("after midnight, by its day")
        << night << QByteArray("15.12.2026 00:25") << Outcome::Stopped << stopped;
    QTest::newRow("before its start") << night << QByteArray("2026-12-14 22:00")
                                      << Outcome::BeforeStart << night;
    QTest::newRow("in the future") << night << QByteArray("2026-12-16 09:00:01")
                                   << Outcome::InFuture << night;
    QTest::newRow("nothing running") << stopped << QByteArray("23:10")
                                     << Outcome::NothingRunning << stopped;
    QTest::newRow("unreadable start")
        << QByteArray("2026-12-14|spät|||Angebot|No Image|Running") << QByteArray("23:10")
        << Outcome::UnreadableStart << QByteArray("2026-12-14|spät|||Angebot|No Image|Running");
}

// Only the running line changes; what stands around it stays byte for byte.
void TestLogCheck::running_entry_stops() {
    QFETCH(QByteArray, log);
    QFETCH(QByteArray, at);
    QFETCH(StoppedLog::Outcome, outcome);
    QFETCH(QByteArray, line);
    const QByteArray before = "2026-12-13|08:00:00|09:00:00|1:00:00|Akte|No Image|Stopped\r\n"
                              "sechs|Felder|nur|hier|x|y\r\n  ";
    const LogReading read = read_log(PageBuffer(before + log + "  \r\n"));
    const StoppedLog stopped = stop_running_entry(read.bytes.view(), read.index,
                                                  *read_typed_time(at).at,
                                                  naive("2026-12-16", "09:00:00"));
    QCOMPARE(stopped.outcome, outcome);
    QCOMPARE(stopped.bytes, outcome == StoppedLog::Outcome::Stopped ? before + line + "  \r\n"
                                                                    : QByteArray());
}

void TestLogCheck::command_line_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<EditRequest::Action>("action");
    QTest::addColumn<QByteArray>("file");
    // The usage error, when there is one.
    QTest::addColumn<QString>("error");
    using Action = EditRequest::Action;
    QTest::newRow("nothing") << QList<QByteArray>() << Action::Edit << QByteArray() << QString();
    QTest::newRow("file, not UTF-8")
        << QList<QByteArray>{"--datei", "alt/latin\xe4.log"} << Action::Edit
        << QByteArray("alt/latin\xe4.log") << QString();
    QTest::newRow("stop with =") << QList<QByteArray>{"--beenden-um=17:30", "--datei=x"}
                                 << Action::StopRunning << QByteArray("x") << QString();
    QTest::newRow("help wins") << QList<QByteArray>{"--datei=x", "-h", "gestern"} << Action::Help
                               << QByteArray() << QString();
    QTest::newRow("help and version run together")
        << QList<QByteArray>{"-vh"} << Action::Help << QByteArray() << QString();
    QTest::newRow("options end at a double dash")
        << QList<QByteArray>{"--datei", "x", "--"} << Action::Edit << QByteArray("x") << QString();
    QTest::newRow("an argument after a double dash")
        << QList<QByteArray>{"--", "--datei=x"} << Action::Edit << QByteArray()
        << u"Unerwartetes Argument „--datei=x“."_s;
    QTest::newRow("a value given to a switch") << QList<QByteArray>{"--help=ja"} << Action::Edit
                                               << QByteArray() << u"„--help“ nimmt keinen Wert."_s;
    QTest::newRow("an unknown option with an escape sequence")
        << QList<QByteArray>{"--\x1b[2J"} << Action::Edit << QByteArray()
        << u"Unbekannte Option „--\\x1b[2J“."_s;
    QTest::newRow("version") << QList<QByteArray>{"--version"} << Action::Version << QByteArray()
                             << QString();
    QTest::newRow("unknown option") << QList<QByteArray>{"--dateiname=x"} << Action::Edit
                                    << QByteArray() << u"Unbekannte Option „--dateiname“."_s;
    QTest::newRow("argument") << QList<QByteArray>{"tasks_log\x1b.tmp"} << Action::Edit
                              << QByteArray() << u"Unerwartetes Argument „tasks_log\\x1b.tmp“."_s;
    QTest::newRow("missing value") << QList<QByteArray>{"--beenden-um"} << Action::Edit
                                   << QByteArray() << u"Nach „--beenden-um“ fehlt der Wert."_s;
    QTest::newRow("empty value") << QList<QByteArray>{"--datei="} << Action::Edit << QByteArray()
                                 << u"Nach „--datei“ fehlt der Wert."_s;
    QTest::newRow("twice") << QList<QByteArray>{"--datei=a", "--datei", "b"} << Action::Edit
                           << QByteArray() << u"„--datei“ ist mehrfach angegeben."_s;
    QTest::newRow("not a time") << QList<QByteArray>{"--beenden-um", "halb sechs"} << Action::Edit
                                << QByteArray()
                                << u"„halb sechs“ ist keine Zeit der Form HH:MM[:SS], "
                                   u"JJJJ-MM-TT HH:MM[:SS] oder TT.MM.JJJJ HH:MM[:SS]."_s;
    QTest::newRow("no 31st of February")
        << QList<QByteArray>{"--beenden-um", "31.02.2027 10:00"} << Action::Edit << QByteArray()
        << u"„31.02.2027 10:00“ bei --beenden-um: Dieses Datum gibt es nicht. Der Februar 2027 "
           u"hat 28 Tage."_s;
    QTest::newRow("no 31st of November, ISO")
        << QList<QByteArray>{"--beenden-um=2026-11-31 08:00"} << Action::Edit << QByteArray()
        << u"„2026-11-31 08:00“ bei --beenden-um: Dieses Datum gibt es nicht. Der November 2026 "
           u"hat 30 Tage."_s;
    QTest::newRow("no month 13, and no hour 25")
        << QList<QByteArray>{"--beenden-um=1.13.2027 25:00"} << Action::Edit << QByteArray()
        << u"„1.13.2027 25:00“ bei --beenden-um: Dieses Datum gibt es nicht. Ein Jahr hat 12 "
           u"Monate."_s;
}

void TestLogCheck::command_line() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(EditRequest::Action, action);
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    const ParsedEditRequest parsed =
        parse_edit_request(QList<QByteArray>{"pensumo-bearbeiten"} + arguments);
    QCOMPARE(parsed.usage_error.value_or(QString()), error);
    QCOMPARE(parsed.request.action, action);
    QCOMPARE(QByteArray::fromStdString(parsed.request.file.value_or("").native()), file);
}

// Each message that carries a reason, with the system's or with each kind of
// fault: the words after the reason must still read as sentences.
void TestLogCheck::messages_join_sentences_data() {
    namespace texts = editor_texts;
    QTest::addColumn<QString>("message");
    QTest::newRow("editor not started, a system error")
        << texts::editor_not_started(u"vim"_s, Fault::system(ENOENT).detail);
    QTest::newRow("copy not made, a system error")
        << texts::copy_not_made(Fault::system(ENOSPC).detail);
    QTest::newRow("no private place") << texts::NO_PRIVATE_PLACE;
    QTest::newRow("folder not entered, a system error")
        << texts::folder_not_entered(u"/a"_s, Fault::system(EACCES).detail);
    const QString lock = u"/a/tasks_log.tmp.lock"_s;
    const QList<std::pair<const char*, std::function<QString(const Fault&)>>> messages{
        {"edited copy unreadable", texts::edited_unreadable},
        {"copy not made",
         [](const Fault& fault) { return texts::copy_not_made(wording::fault(fault)); }},
        {"edit not kept", texts::edit_not_kept},
        {"lock of another user's ended Pensumo",
         [lock](const Fault& fault) {
             return texts::lock_refused(LogFolder::LockOutcome::LeftByOtherUser, u"/a"_s, lock,
                                        fault, u"root"_s);
         }},
        {"lock not made",
         [lock](const Fault& fault) {
             return texts::lock_refused(LogFolder::LockOutcome::Unavailable, u"/a"_s, lock, fault,
                                        {});
         }},
        {"not replaced", [](const Fault& fault) { return texts::not_replaced({fault}); }},
        {"not replaced, its copy missing",
         [](const Fault& fault) { return texts::not_replaced({fault, true}); }},
        {"replaced, a write during it not copied",
         [](const Fault& fault) { return texts::replaced_but({fault, true, true, true}); }},
    };
    for (const auto& [message, words] : messages)
        for (const auto& [kind, fault] : every_kind_of_fault())
            QTest::addRow("%s, %s", message, kind) << words(fault);
}

void TestLogCheck::messages_join_sentences() {
    QFETCH(QString, message);
    const QString wrong = sentence_fault(message);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong + u"\n"_s + message));
}

QTEST_GUILESS_MAIN(TestLogCheck)
#include "test_log_check.moc"
