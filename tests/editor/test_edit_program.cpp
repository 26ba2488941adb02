// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bearbeiten as a process, the editor a shell script given in
// EDITOR: every stream, the exit code, the log and every file beside it.
#include "editor/edit_fixture.h"
#include "editor/editor_texts.h"
#include "logfile/billing_record.h"
#include "test_files.h"
#include "wording/wording.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray UNTOUCHED = "das Protokoll bleibt, wie es ist.\n";
const QByteArray PREVIOUS = "Die vorige Fassung bleibt als „T/work/tasks_log.tmp.bak-STAMP“.\n";
const QByteArray KEPT = "pensumo-bearbeiten: Das Protokoll bleibt, wie es ist; der bearbeitete "
                        "Text liegt in „T/work/tasks_log.tmp.bearbeitet-STAMP“.\n";

struct Run {
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class TestEditProgram : public QObject {
    Q_OBJECT

private slots:
    void init();
    void edits_data();
    void edits();
    void refused_while_the_window_has_the_log();
    void holds_the_lock_and_a_private_copy_while_editing();
    void keeps_what_another_program_wrote_meanwhile();
    void hung_up_while_editing_data();
    void hung_up_while_editing();
    void stops_the_running_entry_data();
    void stops_the_running_entry();
    void edits_in_a_folder_whose_name_is_not_utf8();
    void asks_on_a_terminal_data();
    void asks_on_a_terminal();
    void asks_before_it_believes_data();
    void asks_before_it_believes();
    void asks_before_changing_a_billed_entry_data();
    void asks_before_changing_a_billed_entry();
    void command_line_data();
    void command_line();
    void root_editor_reaches_no_root_only_file_data();
    void root_editor_reaches_no_root_only_file();

private:
    // The editor: `body` run by sh on the copy "$1", which then keeps what
    // it edited as "edited" in the temporary folder.
    void write_editor(const QByteArray& body);
    Run run(const QStringList& arguments, const QString& program = QStringLiteral(EDIT_PROGRAM));
    // Paths and time stamps as the expected texts write them: T for the
    // temporary folder, STAMP for a copy's time and number in that second.
    QByteArray normal(QByteArray text) const;
    QStringList work_files() const;
    // Every copy beside the log holds what it stands for.
    void check_copies(const QString& beside, const QByteArray& log);

    std::unique_ptr<QTemporaryDir> folder;
    QString root;
    QString work;
    QProcessEnvironment environment;
};

void TestEditProgram::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    root = QFileInfo(folder->path()).canonicalFilePath();
    work = root + u"/work"_s;
    QVERIFY(QDir().mkpath(work) && QDir().mkpath(root + u"/home"_s));
    environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"XDG_DATA_HOME"_s);
    environment.remove(u"VISUAL"_s);
    environment.insert(u"HOME"_s, root + u"/home"_s);
    environment.insert(u"EDITOR"_s, root + u"/editor"_s);
    write_file(work + u"/tasks_log.tmp"_s, LOG);
    write_editor(":");
}

void TestEditProgram::write_editor(const QByteArray& body) {
    write_file(root + u"/editor"_s, "#!/bin/sh\n" + body + "\ncp \"$1\" '" + root.toUtf8() +
                                        "/edited'\n");
    QVERIFY(QFile::setPermissions(root + u"/editor"_s,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

Run TestEditProgram::run(const QStringList& arguments, const QString& program) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work);
    process.start();
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), normal(process.readAllStandardOutput()),
            normal(process.readAllStandardError())};
}

QByteArray TestEditProgram::normal(QByteArray text) const {
    text.replace(root.toUtf8(), "T");
    return QString::fromUtf8(text)
        .replace(QRegularExpression(u"\\d{8}-\\d{6}(-\\d+)?"_s), u"STAMP"_s)
        .toUtf8();
}

QStringList TestEditProgram::work_files() const {
    QStringList files;
    for (const QString& name : folder_entries(work))
        files << QString::fromUtf8(normal(name.toUtf8()));
    return files;
}

void TestEditProgram::check_copies(const QString& beside, const QByteArray& log) {
    for (const QString& name : folder_entries(beside)) {
        if (name.contains(u".bak-"_s))
            QCOMPARE(file_bytes(beside + u'/' + name), log);
        if (name.contains(u".bearbeitet-"_s))
            QCOMPARE(file_bytes(beside + u'/' + name), file_bytes(root + u"/edited"_s));
    }
}

void TestEditProgram::edits_data() {
    QTest::addColumn<QByteArray>("editor");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QStringList>("files");
    const QStringList replaced{u"tasks_log.tmp"_s, u"tasks_log.tmp.bak-STAMP"_s};
    const QStringList kept{u"tasks_log.tmp"_s, u"tasks_log.tmp.bearbeitet-STAMP"_s};
    const QStringList untouched{u"tasks_log.tmp"_s};
    QByteArray earlier = LOG;
    earlier.replace("12:10:00|2:55:00", "11:30:00|2:15:00");
    QByteArray without_meeting = LOG;
    without_meeting.remove(LOG.indexOf("2026-12-14|09:15"), LOG.indexOf("2026-12-14|22:40") -
                                                                LOG.indexOf("2026-12-14|09:15"));
    QTest::newRow("end earlier, total derived")
        << QByteArray("sed -i 's/12:10:00/11:30:00/' \"$1\"") << 0
        << "Zeile 2: Gesamtzeit aus Start und Ende: 2:15:00\n„T/work/tasks_log.tmp“ ersetzt: 1 "
           "Eintrag geändert.\n" + PREVIOUS
        << QByteArray() << earlier << replaced;
    QTest::newRow("line deleted")
        << QByteArray("sed -i '/Besprechung/d' \"$1\"") << 0
        << "„T/work/tasks_log.tmp“ ersetzt: 1 Eintrag gelöscht.\n" + PREVIOUS << QByteArray()
        << without_meeting << replaced;
    QByteArray redated = LOG;
    redated.replace("2026-12-14|09:15", "2026-12-13|09:15");
    QTest::newRow("date changed")
        << QByteArray("sed -i 's/2026-12-14|09:15/2026-12-13|09:15/' \"$1\"") << 0
        << "„T/work/tasks_log.tmp“ ersetzt: 1 Eintrag geändert.\n" + PREVIOUS << QByteArray()
        << redated << replaced;
    QByteArray ended = earlier;
    ended.replace("08:00:00|||Rückruf|No Image|Running",
                  "08:00:00|09:30:00|1:30:00|Rückruf|No Image|Stopped");
    QTest::newRow("end typed into the running line, another end changed")
        << QByteArray("sed -i -e 's/08:00:00|||Rückruf/08:00:00|09:30:00||Rückruf/' "
                      "-e 's/12:10:00/11:30:00/' \"$1\"")
        << 0
        << "Zeile 2: Gesamtzeit aus Start und Ende: 2:15:00\nZeile 4: Der laufende Eintrag ist "
           "um 09:30:00 beendet, Gesamtzeit 1:30:00.\n„T/work/tasks_log.tmp“ ersetzt: 2 "
           "Einträge geändert.\n" +
               PREVIOUS
        << QByteArray() << ended << replaced;
    QTest::newRow("no change") << QByteArray(":") << 0
                               << QByteArray("Keine Änderung; „T/work/tasks_log.tmp“ bleibt, wie "
                                             "es ist.\n")
                               << QByteArray() << LOG << untouched;
    const QByteArray line_2 = "pensumo-bearbeiten: Zeile 2";
    const auto broken = [&](const char* name, const QByteArray& editor, const QByteArray& why) {
        QTest::newRow(name) << editor << 1 << QByteArray() << why + '\n' + KEPT << LOG << kept;
    };
    broken("field count", "sed -i 's/|Besprechung|/|/' \"$1\"",
           line_2 + " hat 6 statt 7 Felder, durch | getrennt.");
    broken("date", "sed -i 's/2026-12-14|09:15/14.12.2026|09:15/' \"$1\"",
           line_2 + ": Das Datum hat nicht die Form JJJJ-MM-TT.");
    broken("no 31st of November", "sed -i 's/2026-12-14|09:15/2026-11-31|09:15/' \"$1\"",
           line_2 + ": Das Datum 2026-11-31 gibt es nicht. Der November 2026 hat 30 Tage.");
    broken("time", "sed -i 's/12:10:00/25:10:00/' \"$1\"",
           line_2 + ": Das Ende ist keine Uhrzeit der Form HH:MM:SS.");
    broken("end before start without a day change",
           "sed -i 's/09:15:00|12:10:00|2:55:00/12:10:00|09:15:00|-2:55:00/' \"$1\"",
           line_2 + ": Das Ende liegt vor dem Start, ohne Tageswechsel: Die Gesamtzeit -2:55:00 "
                    "passt nicht zu einem Ende am Tag danach, das 21:05:00 ergibt; leer wird sie "
                    "neu berechnet.");
    broken("total against start and end", "sed -i 's/2:55:00/3:55:00/' \"$1\"",
           line_2 + ": Die Gesamtzeit 3:55:00 passt nicht zu Start und Ende, die 2:55:00 "
                    "ergeben; leer wird sie neu berechnet.");
    broken("bar in a text", "sed -i 's/Besprechung/Besprechung | Akte/' \"$1\"",
           line_2 + ": Der Text enthält ein |, das die Felder trennt.");
    broken("a field too many before the status",
           "sed -i 's/Besprechung|No Image|Stopped/Besprechung|No Image||Stopped/' \"$1\"",
           line_2 + " hat ein Feld zu viel: 8 statt 7, durch | getrennt.");
    broken("end before start, no terminal to ask", "sed -i 's/12:10:00/08:00:00/' \"$1\"",
           line_2 + ": Das Ende 08:00:00 liegt vor dem Start 09:15:00; über Mitternacht ergibt "
                    "das die Gesamtzeit 22:45:00. Ohne Terminal lässt sich nicht nachfragen; für "
                    "ein Ende am Tag danach bitte die Gesamtzeit 22:45:00 eintragen.");
    broken("every entry deleted, no terminal to ask", "sed -i d \"$1\"",
           "pensumo-bearbeiten: Alle 4 Einträge sind gelöscht. Ohne Terminal lässt sich nicht "
           "nachfragen.");
    broken("more than half deleted, no terminal to ask", "sed -i 1,3d \"$1\"",
           "pensumo-bearbeiten: 3 von 4 Einträgen sind gelöscht, mehr als die Hälfte. Ohne "
           "Terminal lässt sich nicht nachfragen.");
    broken("line break in a text", "sed -i 's/Besprechung/Bespre\\nchung/' \"$1\"",
           "pensumo-bearbeiten: Zeilen 2 und 3: Ein Zeilenumbruch im Text teilt den Eintrag.");
    broken("invalid UTF-8", "sed -i 's/Besprechung/Besprechung f\\xfcr/' \"$1\"",
           line_2 + " ist kein gültiges UTF-8.");
    broken("two running", "sed -i 's/12:10:00|2:55:00|Besprechung|No Image|Stopped/"
                          "||Besprechung|No Image|Running/' \"$1\"",
           line_2 + ": Noch ein laufender Eintrag neben dem in Zeile 4; nur einer darf laufen.");
    QTest::newRow("editor fails")
        << QByteArray("exit 3") << 2 << QByteArray()
        << "pensumo-bearbeiten: Der Editor „T/editor“ endete mit Status 3; " + UNTOUCHED << LOG
        << untouched;
    QTest::newRow("editor killed")
        << QByteArray("kill -TERM $$") << 2 << QByteArray()
        << "pensumo-bearbeiten: Der Editor „T/editor“ wurde durch Signal 15 beendet; " +
               UNTOUCHED
        << LOG << untouched;
}

// A log is replaced only whole and right, its version before kept as a
// copy; anything wrong leaves it byte for byte, the edited text beside it.
void TestEditProgram::edits() {
    QFETCH(QByteArray, editor);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, log);
    QFETCH(QStringList, files);
    write_editor(editor);

    const Run result = run({});
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, out);
    QCOMPARE(result.exit_code, exit_code);
    QCOMPARE(file_bytes(work + u"/tasks_log.tmp"_s), log);
    QCOMPARE(work_files(), files);
    check_copies(work, LOG);
}

// The window's lock held, nothing starts: no editor, no copy, no change.
void TestEditProgram::refused_while_the_window_has_the_log() {
    write_editor("touch '" + root.toUtf8() + "/editor-started'");
    QProcess window;
    window.start(QStringLiteral(LOG_FILE_HELPER), {u"hold-lock"_s, work});
    QVERIFY(window.waitForReadyRead(10'000));
    QCOMPARE(window.readLine().trimmed(), QByteArray("locked"));

    for (const QStringList& arguments : {QStringList(), QStringList{u"--beenden-um=09:00"_s}}) {
        const Run result = run(arguments);
        QCOMPARE(result.err, "pensumo-bearbeiten: Pensumo hat das Protokoll im Ordner „T/work“ "
                             "geöffnet. Bitte zuerst das Fenster schließen (oder die andere "
                             "Bearbeitung beenden); " +
                                 UNTOUCHED);
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(result.exit_code, 2);
    }
    window.kill();
    window.waitForFinished(10'000);
    QCOMPARE(file_bytes(work + u"/tasks_log.tmp"_s), LOG);
    QCOMPARE(work_files(), (QStringList{u"tasks_log.tmp"_s, u"tasks_log.tmp.lock"_s}));
    QVERIFY(!QFile::exists(root + u"/editor-started"_s));
}

// While the editor runs, a window started on the log cannot take it; the
// editor's copy is its owner's alone, and it goes with its folder.
void TestEditProgram::holds_the_lock_and_a_private_copy_while_editing() {
    const QByteArray noted = root.toUtf8() + "/noted";
    write_editor("timeout 20 '" LOG_FILE_HELPER "' hold-lock '" + work.toUtf8() + "' 2> /dev/null;"
                 " echo \"window $?\" > '" + noted + "'\n"
                 "stat -c 'copy %a' \"$1\" >> '" + noted + "'\n"
                 "stat -c 'folder %a' \"$(dirname \"$1\")\" >> '" + noted + "'\n"
                 "dirname \"$1\" > '" + noted + "-folder'\n"
                 "sed -i 's/12:10:00/11:30:00/' \"$1\"");
    const Run result = run({});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exit_code, 0);
    // The helper that stands for the window aborts when it cannot lock.
    QCOMPARE(file_bytes(QString::fromUtf8(noted)), "window 134\ncopy 600\nfolder 700\n");
    const QByteArray copy_folder = file_bytes(QString::fromUtf8(noted + "-folder")).trimmed();
    QVERIFY2(copy_folder.contains("/pensumo-bearbeiten-"), copy_folder.constData());
    QVERIFY2(!QFileInfo::exists(QString::fromUtf8(copy_folder)), copy_folder.constData());
    QCOMPARE(work_files(), (QStringList{u"tasks_log.tmp"_s, u"tasks_log.tmp.bak-STAMP"_s}));
}

void TestEditProgram::hung_up_while_editing_data() {
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("a change saved is kept beside the log")
        << QByteArray("sed -i 's/12:10:00/11:30:00/' \"$1\"")
        << "pensumo-bearbeiten: Durch Signal 1 beendet, während der Editor lief.\n" + KEPT
        << QStringList{u"tasks_log.tmp"_s, u"tasks_log.tmp.bearbeitet-STAMP"_s};
    QTest::newRow("nothing changed")
        << QByteArray(":")
        << "pensumo-bearbeiten: Durch Signal 1 beendet, während der Editor lief; " + UNTOUCHED
        << QStringList{u"tasks_log.tmp"_s};
}

// Its terminal closed, the program ends by the hangup as a shell expects, but
// only after its editor, with the private copy and the lock gone.
void TestEditProgram::hung_up_while_editing() {
    QFETCH(QByteArray, change);
    QFETCH(QByteArray, err);
    QFETCH(QStringList, files);
    const QString temporary = root + u"/tmp"_s;
    QVERIFY(QDir().mkpath(temporary));
    environment.insert(u"TMPDIR"_s, temporary);
    const QByteArray ready = root.toUtf8() + "/ready";
    write_editor(change + "\ncp \"$1\" '" + root.toUtf8() + "/edited'\ntouch '" + ready +
                 "'\nexec sleep 30");
    QProcess process;
    process.setProgram(QStringLiteral(EDIT_PROGRAM));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work);
    process.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QString::fromUtf8(ready)), 10'000);
    QCOMPARE(::kill(pid_t(process.processId()), SIGHUP), 0);
    QVERIFY(process.waitForFinished(10'000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), SIGHUP);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(normal(process.readAllStandardError()), err);
    QCOMPARE(file_bytes(work + u"/tasks_log.tmp"_s), LOG);
    QCOMPARE(work_files(), files);
    for (const QString& name : folder_entries(work))
        if (name.contains(u".bearbeitet-"_s))
            QCOMPARE(file_bytes(work + u'/' + name), file_bytes(root + u"/edited"_s));
    QCOMPARE(folder_entries(temporary), QStringList());
}

// The lock keeps Pensumo out, not every program: what another one wrote to
// the log during the edit is kept as well as the version the edit began with.
void TestEditProgram::keeps_what_another_program_wrote_meanwhile() {
    const QByteArray added = "2026-12-15|07:00:00|07:30:00|0:30:00|Post|No Image|Stopped\n";
    write_editor("printf '" + added.trimmed() + "\\n' >> '" + work.toUtf8() +
                 "/tasks_log.tmp'\nsed -i 's/12:10:00/11:30:00/' \"$1\"");
    const Run result = run({});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, "Zeile 2: Gesamtzeit aus Start und Ende: 2:15:00\n„T/work/tasks_log.tmp“ "
                         "ersetzt: 1 Eintrag geändert.\n" +
                             PREVIOUS +
                             "Ein anderes Programm hatte das Protokoll inzwischen geändert; diese "
                             "Fassung bleibt als „T/work/tasks_log.tmp.bak-STAMP“.\n");
    QCOMPARE(result.exit_code, 0);
    QStringList copies = folder_entries(work).filter(u".bak-"_s);
    copies.sort();
    QCOMPARE(copies.size(), 2);
    QCOMPARE(file_bytes(work + u'/' + copies[0]), LOG);
    QCOMPARE(file_bytes(work + u'/' + copies[1]), LOG + added);
    QByteArray earlier = LOG;
    QCOMPARE(file_bytes(work + u"/tasks_log.tmp"_s),
             earlier.replace("12:10:00|2:55:00", "11:30:00|2:15:00"));
}

void TestEditProgram::stops_the_running_entry_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // The log afterwards, or nothing where it stays as it was.
    QTest::addColumn<QByteArray>("stopped");
    // Days before today, so that the clock never reaches them.
    const QDate day = QDate::currentDate().addDays(-2);
    const QByteArray iso = day.toString(Qt::ISODate).toUtf8();
    const QByteArray german = day.toString(u"dd.MM.yyyy").toUtf8();
    const QByteArray next = day.addDays(1).toString(u"dd.MM.yyyy").toUtf8();
    const QByteArray morning = iso + "|08:00:00|||Angebot|No Image|Running\n";
    const QByteArray night = iso + "|22:40:00|||Angebot|No Image|Running\n";
    const QByteArray earlier = iso + "|07:00:00|08:00:00|1:00:00|Post|No Image|Stopped\r\n";
    QTest::newRow("on its day")
        << earlier + morning << u"09:30"_s << 0
        << "„Angebot“ beendet: " + german + " 08:00:00 bis " + german +
               " 09:30:00, Gesamtzeit 1:30:00.\n" + PREVIOUS
        << QByteArray() << earlier + iso + "|08:00:00|09:30:00|1:30:00|Angebot|No Image|Stopped\n";
    const QByteArray after_midnight =
        "„Angebot“ beendet: " + german + " 22:40:00 bis " + next +
        " 00:25:00, Gesamtzeit 1:45:00.\n" + PREVIOUS;
    const QByteArray night_stopped = iso + "|22:40:00|00:25:00|1:45:00|Angebot|No Image|Stopped\n";
    QTest::newRow("after midnight") << night << u"00:25"_s << 0 << after_midnight << QByteArray()
                                    << night_stopped;
    QTest::newRow("after midnight, by its day")
        << night << QString::fromUtf8(next + " 00:25") << 0 << after_midnight << QByteArray()
        << night_stopped;
    QTest::newRow("before the start")
        << morning << QString::fromUtf8(iso + " 07:59") << 2 << QByteArray()
        << "pensumo-bearbeiten: Das Ende " + german +
               " 07:59:00 läge vor dem Start des laufenden Eintrags „Angebot“ am " + german +
               " 08:00:00; " + UNTOUCHED
        << QByteArray();
    const QDate tomorrow = QDate::currentDate().addDays(1);
    QTest::newRow("in the future")
        << morning << tomorrow.toString(u"yyyy-MM-dd 08:00") << 2 << QByteArray()
        << "pensumo-bearbeiten: Das Ende " + tomorrow.toString(u"dd.MM.yyyy").toUtf8() +
               " 08:00:00 liegt in der Zukunft; " + UNTOUCHED
        << QByteArray();
    QTest::newRow("a day that does not exist")
        << morning << u"31.02.2027 10:00"_s << 2 << QByteArray()
        << QByteArray("pensumo-bearbeiten: „31.02.2027 10:00“ bei --beenden-um: Dieses Datum gibt "
                      "es nicht. Der Februar 2027 hat 28 Tage.\npensumo-bearbeiten: Hilfe mit "
                      "„pensumo-bearbeiten --help“.\n")
        << QByteArray();
    QTest::newRow("nothing running")
        << earlier << u"09:30"_s << 2 << QByteArray()
        << "pensumo-bearbeiten: In „T/work/tasks_log.tmp“ läuft kein Eintrag; " + UNTOUCHED
        << QByteArray();
}

// Without an editor: only the running line changes, as Stop would change it.
void TestEditProgram::stops_the_running_entry() {
    QFETCH(QByteArray, log);
    QFETCH(QString, at);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, stopped);
    write_file(work + u"/tasks_log.tmp"_s, log);
    write_editor("touch '" + root.toUtf8() + "/editor-started'");

    const Run result = run({u"--beenden-um"_s, at});
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, out);
    QCOMPARE(result.exit_code, exit_code);
    QCOMPARE(file_bytes(work + u"/tasks_log.tmp"_s), stopped.isEmpty() ? log : stopped);
    QCOMPARE(work_files().size(), stopped.isEmpty() ? 1 : 2);
    check_copies(work, log);
    QVERIFY(!QFile::exists(root + u"/editor-started"_s));
}

// Everything beside the log is reached through its folder, by bytes; a log's
// own name must survive as a name its lock and copies can be made of.
void TestEditProgram::edits_in_a_folder_whose_name_is_not_utf8() {
    const QByteArray latin = QFile::encodeName(work) + "/latin\xe4";
    QCOMPARE(::mkdir(latin.constData(), 0700), 0);
    QCOMPARE(::rename(QFile::encodeName(work + u"/tasks_log.tmp"_s), latin + "/tasks_log.tmp"), 0);
    write_editor("sed -i 's/12:10:00/11:30:00/' \"$1\"");

    const Run result = run({u"-c"_s, u"cd \"$(printf 'latin\\344')\" && exec \"$0\""_s,
                            QStringLiteral(EDIT_PROGRAM)},
                           u"/bin/sh"_s);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, "Zeile 2: Gesamtzeit aus Start und Ende: 2:15:00\n"
                         "„T/work/latin\\xe4/tasks_log.tmp“ ersetzt: 1 Eintrag geändert.\n"
                         "Die vorige Fassung bleibt als „T/work/latin\\xe4/"
                         "tasks_log.tmp.bak-STAMP“.\n");
    QCOMPARE(result.exit_code, 0);
    QByteArray earlier = LOG;
    earlier.replace("12:10:00|2:55:00", "11:30:00|2:15:00");
    std::error_code no_entries;
    qsizetype entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(latin.toStdString(), no_entries)) {
        const QByteArray name = QByteArray::fromStdString(entry.path().filename().native());
        QVERIFY2(name == "tasks_log.tmp" || name.startsWith("tasks_log.tmp.bak-"),
                 name.constData());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        QCOMPARE(QByteArray::fromStdString(bytes), name.contains(".bak-") ? LOG : earlier);
        ++entries;
    }
    QCOMPARE(entries, 2);

    const auto with_file = [&](const QString& printed) {
        return run({u"-c"_s, u"exec \"$0\" --datei=\"$(printf '"_s + printed + u"')\""_s,
                    QStringLiteral(EDIT_PROGRAM)},
                   u"/bin/sh"_s);
    };
    const Run named = with_file(u"latin\\344/tasks_log.tmp"_s);
    QCOMPARE(named.exit_code, 0);
    QCOMPARE(named.out, "Keine Änderung; „T/work/latin\\xe4/tasks_log.tmp“ bleibt, wie es ist.\n");
    QVERIFY(std::filesystem::copy_file(latin.toStdString() + "/tasks_log.tmp",
                                       latin.toStdString() + "/latin\xe4.log"));
    const Run refused = with_file(u"latin\\344/latin\\344.log"_s);
    QCOMPARE(refused.err, "pensumo-bearbeiten: „T/work/latin\\xe4/latin\\xe4.log“ lässt sich nicht "
                          "bearbeiten, da sein Name kein gültiges UTF-8 ist. Bitte die Datei "
                          "umbenennen.\n");
    QCOMPARE(refused.out, QByteArray());
    QCOMPARE(refused.exit_code, 2);
    std::filesystem::remove_all(latin.toStdString());
}

namespace {

struct TerminalRun {
    int exit_code = -1;
    // What the terminal showed, input echoed, lines ending in LF.
    QByteArray screen;
};

// The program on a terminal of its own in `folder`, each of its questions
// answered with the next of `answers`.
TerminalRun run_on_terminal(const QByteArray& folder, const QProcessEnvironment& environment,
                            QList<QByteArray> answers) {
    QList<QByteArray> variables;
    for (const QString& variable : environment.toStringList())
        variables << variable.toUtf8();
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(EDIT_PROGRAM), nullptr};
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        if (::chdir(folder.constData()) == 0)
            ::execve(EDIT_PROGRAM, argv, envp.data());
        ::_exit(127);
    }
    TerminalRun ran;
    const QList<QByteArray> prompts{
        editor_texts::PROMPT.toUtf8(), editor_texts::END_BEFORE_START_QUESTION.toUtf8(),
        editor_texts::ALL_DELETED_QUESTION.toUtf8(), editor_texts::MANY_DELETED_QUESTION.toUtf8(),
        editor_texts::BILLED_CHANGED_QUESTION.toUtf8()};
    const auto asked = [&] {
        return std::any_of(prompts.begin(), prompts.end(),
                           [&](const QByteArray& prompt) { return ran.screen.endsWith(prompt); });
    };
    for (char buffer[4096];;) {
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, 60'000) <= 0)
            break;
        const ssize_t count = ::read(terminal, buffer, sizeof buffer);
        if (count <= 0)
            break;
        ran.screen.append(buffer, count);
        if (!asked() || answers.isEmpty())
            continue;
        const QByteArray typed = answers.takeFirst() + '\n';
        std::ignore = ::write(terminal, typed.constData(), std::size_t(typed.size()));
    }
    ::close(terminal);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        ran.exit_code = WEXITSTATUS(status);
    ran.screen.replace("\r\n", "\n");
    return ran;
}

} // namespace

void TestEditProgram::asks_on_a_terminal_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("edit again") << QByteArray("b") << 0
                                << "Zeile 2: Gesamtzeit aus Start und Ende: 2:15:00\n„T/work/"
                                   "tasks_log.tmp“ ersetzt: 1 Eintrag geändert.\n" +
                                       PREVIOUS
                                << QStringList{u"tasks_log.tmp"_s, u"tasks_log.tmp.bak-STAMP"_s};
    QTest::newRow("discard") << QByteArray("v") << 1
                             << "pensumo-bearbeiten: Die Bearbeitung ist verworfen; " + UNTOUCHED
                             << QStringList{u"tasks_log.tmp"_s};
}

// A wrong edit is named and then asked about, until the answer is one of two.
void TestEditProgram::asks_on_a_terminal() {
    QFETCH(QByteArray, answer);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, ending);
    QFETCH(QStringList, files);
    const QByteArray again = root.toUtf8() + "/again";
    write_editor("if [ -e '" + again + "' ]; then sed -i -e '/^kaputt/d' -e 's/12:10:00/11:30:00/' "
                 "\"$1\"; else echo kaputt >> \"$1\"; touch '" + again + "'; fi");

    const TerminalRun ran =
        run_on_terminal(QFile::encodeName(work), environment, {"ja", answer});
    const QByteArray prompt = editor_texts::PROMPT.toUtf8();
    QCOMPARE(normal(ran.screen),
             "pensumo-bearbeiten: Zeile 5 hat 1 statt 7 Felder, durch | getrennt.\n" + prompt +
                 "ja\n" + prompt + answer + '\n' + ending);
    QCOMPARE(ran.exit_code, exit_code);
    QCOMPARE(work_files(), files);
    check_copies(work, LOG);
}

void TestEditProgram::asks_before_it_believes_data() {
    // The first edit; an edit again restores the log and deletes the meeting.
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("log");
    const QByteArray end_first = "sed -i 's/12:10:00/08:00:00/' \"$1\"";
    const QByteArray end_doubt = "pensumo-bearbeiten: Zeile 2: Das Ende 08:00:00 liegt vor dem "
                                 "Start 09:15:00; über Mitternacht ergibt das die Gesamtzeit "
                                 "22:45:00.\n" +
                                 editor_texts::END_BEFORE_START_QUESTION.toUtf8();
    const QByteArray all_doubt = "pensumo-bearbeiten: Alle 4 Einträge sind gelöscht.\n" +
                                 editor_texts::ALL_DELETED_QUESTION.toUtf8();
    const QByteArray many_doubt =
        "pensumo-bearbeiten: 3 von 4 Einträgen sind gelöscht, mehr als die Hälfte.\n" +
        editor_texts::MANY_DELETED_QUESTION.toUtf8();
    const QByteArray replaced = "„T/work/tasks_log.tmp“ ersetzt: ";
    const QByteArray discarded = "pensumo-bearbeiten: Die Bearbeitung ist verworfen; " + UNTOUCHED;
    const QByteArray edited_again = replaced + "1 Eintrag gelöscht.\n" + PREVIOUS;
    const QByteArray last = LOG.sliced(LOG.indexOf("2026-12-15"));
    QByteArray without_meeting = LOG;
    without_meeting.remove(LOG.indexOf("2026-12-14|09:15"),
                           LOG.indexOf("2026-12-14|22:40") - LOG.indexOf("2026-12-14|09:15"));
    QByteArray overnight = LOG;
    overnight.replace("12:10:00|2:55:00", "08:00:00|22:45:00");
    const auto asked = [&](const char* name, const QByteArray& change, const QByteArray& doubt,
                           const QByteArray& taken, const QByteArray& log) {
        const QByteArray row = name;
        QTest::newRow(row + ", yes")
            << change << QList<QByteArray>{"j"} << 0 << doubt + "j\n" + taken << log;
        QTest::newRow(row + ", edit again") << change << QList<QByteArray>{"b"} << 0
                                            << doubt + "b\n" + edited_again << without_meeting;
        QTest::newRow(row + ", discard")
            << change << QList<QByteArray>{"v"} << 1 << doubt + "v\n" + discarded << LOG;
    };
    asked("end before start", end_first, end_doubt,
          "Zeile 2: Gesamtzeit aus Start und Ende: 22:45:00\n" + replaced +
              "1 Eintrag geändert.\n" + PREVIOUS,
          overnight);
    asked("every entry deleted", "sed -i d \"$1\"", all_doubt,
          replaced + "4 Einträge gelöscht.\n" + PREVIOUS, QByteArray());
    asked("more than half deleted", "sed -i 1,3d \"$1\"", many_doubt,
          replaced + "3 Einträge gelöscht.\n" + PREVIOUS, last);
    const QByteArray post = "2026-12-15|07:00:00|06:00:00||Post|No Image|Stopped";
    const QByteArray both = "sed -i 1,3d \"$1\"; echo '" + post + "' >> \"$1\"";
    const QByteArray post_doubt = "pensumo-bearbeiten: Zeile 2: Das Ende 06:00:00 liegt vor dem "
                                  "Start 07:00:00; über Mitternacht ergibt das die Gesamtzeit "
                                  "23:00:00.\n" +
                                  editor_texts::END_BEFORE_START_QUESTION.toUtf8();
    QTest::newRow("both asked, yes to both")
        << both << QList<QByteArray>{"j", "j"} << 0
        << many_doubt + "j\n" + post_doubt +
               "j\nZeile 2: Gesamtzeit aus Start und Ende: "
               "23:00:00\n" +
               replaced + "3 Einträge gelöscht, 1 neu.\n" + PREVIOUS
        << last + "2026-12-15|07:00:00|06:00:00|23:00:00|Post|No Image|Stopped\n";
    QTest::newRow("both asked, the second discarded")
        << both << QList<QByteArray>{"j", "v"} << 1
        << many_doubt + "j\n" + post_doubt + "v\n" + discarded << LOG;
}

// An end before the start and deleting most of the log are asked about on a
// terminal, each answered by yes, edit again or discard.
void TestEditProgram::asks_before_it_believes() {
    QFETCH(QByteArray, change);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, log);
    const QByteArray again = root.toUtf8() + "/again";
    write_file(root + u"/original"_s, LOG);
    write_editor("if [ -e '" + again + "' ]; then cp '" + root.toUtf8() +
                 "/original' \"$1\"; "
                 "sed -i '/Besprechung/d' \"$1\"; else " +
                 change + "; touch '" + again + "'; fi");

    const TerminalRun ran = run_on_terminal(QFile::encodeName(work), environment, answers);
    QCOMPARE(normal(ran.screen), screen);
    QCOMPARE(ran.exit_code, exit_code);
    QCOMPARE(file_bytes(work + u"/tasks_log.tmp"_s), log);
    const QStringList replaced{u"tasks_log.tmp"_s, u"tasks_log.tmp.bak-STAMP"_s};
    QCOMPARE(work_files(), exit_code == 0 ? replaced : QStringList{u"tasks_log.tmp"_s});
    check_copies(work, LOG);
}

void TestEditProgram::asks_before_changing_a_billed_entry_data() {
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("said");
    QTest::addColumn<bool>("replaced");
    const QByteArray meeting = "sed -i 's/12:10:00|2:55:00/11:30:00|/' \"$1\"";
    const QByteArray doubt = "Ein Eintrag der Abrechnung RE-1 ist geändert oder gelöscht: "
                             "14.12.2026 09:15:00 „Besprechung“.";
    QTest::newRow("changed, yes") << meeting << QByteArray("j") << 0
                                  << doubt + '\n' + editor_texts::BILLED_CHANGED_QUESTION.toUtf8()
                                  << true;
    QTest::newRow("deleted, discard")
        << QByteArray("sed -i /Besprechung/d \"$1\"") << QByteArray("v") << 1
        << doubt + '\n' + editor_texts::BILLED_CHANGED_QUESTION.toUtf8() << false;
    QTest::newRow("changed, no terminal to ask")
        << meeting << QByteArray() << 1
        << doubt + " Ohne Terminal lässt sich nicht nachfragen.\n" + KEPT << false;
    QTest::newRow("an entry on no bill") << QByteArray("sed -i 's/E-Mails/Post/' \"$1\"")
                                         << QByteArray() << 0 << QByteArray("ersetzt") << true;
}

// A change to an entry on a bill is asked about as every doubt is; once taken,
// the next report names it.
void TestEditProgram::asks_before_changing_a_billed_entry() {
    QFETCH(QByteArray, change);
    QFETCH(QByteArray, answer);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, said);
    QFETCH(bool, replaced);
    const std::filesystem::path log = (work + u"/tasks_log.tmp"_s).toStdString();
    const BillingRecord record{{{u"RE-1"_s, QDate(2026, 12, 20), QDate(2026, 12, 14),
                                 QDate(2026, 12, 14), {u"besprechung"_s}, {},
                                 {billed_entry_of(LOG.split('\n')[1])}}}};
    QCOMPARE(write_billing_record(log, read_billing_record(log), record, {}).error, std::nullopt);
    write_editor(change);

    QByteArray shown;
    int ended = -1;
    if (answer.isEmpty()) {
        const Run ran = run({});
        shown = ran.out + ran.err;
        ended = ran.exit_code;
    } else {
        const TerminalRun ran = run_on_terminal(QFile::encodeName(work), environment, {answer});
        shown = normal(ran.screen);
        ended = ran.exit_code;
    }
    QVERIFY2(shown.contains(said), shown.constData());
    QCOMPARE(ended, exit_code);
    QCOMPARE(file_bytes(work + u"/tasks_log.tmp"_s) == LOG, !replaced);

    QProcess report;
    report.setProcessEnvironment(environment);
    report.setWorkingDirectory(work);
    report.start(QStringLiteral(REPORT_PROGRAM),
                 {u"--keine-einstellungen"_s, u"--von"_s, u"14.12.2026"_s, u"--bis"_s,
                  u"14.12.2026"_s});
    QVERIFY(report.waitForFinished(60'000));
    const bool named = report.readAllStandardError().contains("Nach der Abrechnung RE-1");
    QCOMPARE(named, replaced && said != "ersetzt");
}

void TestEditProgram::command_line_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("with_log");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    const QByteArray hint = "pensumo-bearbeiten: Hilfe mit „pensumo-bearbeiten --help“.\n";
    QTest::newRow("help") << QStringList{u"--help"_s} << true << 0
                          << editor_texts::help().toUtf8() << QByteArray();
    QTest::newRow("version") << QStringList{u"-v"_s} << true << 0
                             << wording::version(editor_texts::PROGRAM) << QByteArray();
    QTest::newRow("unknown option")
        << QStringList{u"--alles"_s} << true << 2 << QByteArray()
        << "pensumo-bearbeiten: Unbekannte Option „--alles“.\n" + hint;
    QTest::newRow("no log anywhere")
        << QStringList() << false << 2 << QByteArray()
        << QByteArray("pensumo-bearbeiten: Kein Protokoll gefunden: weder „tasks_log.tmp“ im "
                      "aktuellen Ordner noch „T/home/.local/share/pensumo/tasks_log.tmp“ aus dem "
                      "Anwendungsmenü.\n");
    QTest::newRow("folder as file")
        << QStringList{u"--datei=."_s} << true << 2 << QByteArray()
        << QByteArray("pensumo-bearbeiten: „T/work“ kann nicht gelesen werden: „.“ ist keine "
                      "gewöhnliche Datei, sondern ein Ordner.\n");
}

void TestEditProgram::command_line() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, with_log);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    if (!with_log)
        QVERIFY(QFile::remove(work + u"/tasks_log.tmp"_s));
    write_editor("touch '" + root.toUtf8() + "/editor-started'");

    const Run result = run(arguments);
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, out);
    QCOMPARE(result.exit_code, exit_code);
    QCOMPARE(work_files(), with_log ? QStringList{u"tasks_log.tmp"_s} : QStringList());
    if (with_log)
        QCOMPARE(file_bytes(work + u"/tasks_log.tmp"_s), LOG);
    QVERIFY(!QFile::exists(root + u"/editor-started"_s));
}

void TestEditProgram::root_editor_reaches_no_root_only_file_data() {
    // The editor's script; SECRET for the root-only file's path.
    QTest::addColumn<QByteArray>("editor");
    // TMPDIR is a folder of nobody's, as `su` without `-` keeps a user's.
    QTest::addColumn<bool>("tmpdir_of_nobody");
    // The edit must be refused: the log stays, a message says why.
    QTest::addColumn<bool>("refused");
    // As nobody, the private copy's folder is swapped for one whose copy is a
    // link to the root-only file; then root's editor saves in place.
    const QByteArray swapped =
        "setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "
        "'mv \"$1\" \"$1.weg\" && mkdir \"$1\" && ln -s \"$2\" \"$1/tasks_log.tmp\"' "
        "sh \"$(dirname \"$1\")\" SECRET\n"
        "printf '2026-12-15|07:00:00|07:30:00|0:30:00|Post|No Image|Stopped\\n' >> \"$1\"";
    QTest::newRow("folder swapped by nobody, the copy saved in place") << swapped << true << false;
    const QByteArray linked = "ln -sf SECRET \"$1\"";
    QTest::newRow("the copy replaced with a link, TMPDIR nobody's") << linked << true << true;
    QTest::newRow("the copy replaced with a link, TMPDIR root's") << linked << false << true;
}

// Root editing with a user's environment: what the editor is given never
// leads to a file only root may read or write, neither to change it nor to
// bring its bytes into the log or beside it.
void TestEditProgram::root_editor_reaches_no_root_only_file() {
    QFETCH(QByteArray, editor);
    QFETCH(bool, tmpdir_of_nobody);
    QFETCH(bool, refused);
    if (::geteuid() != 0)
        QSKIP("only root can act as another user and own a file no user may read");
    const QByteArray secret_line =
        "2026-11-02|10:00:00|11:00:00|1:00:00|Vertrauliches Gespräch|No Image|Stopped\n";
    QVERIFY(QDir().mkpath(root + u"/geheim"_s));
    const QString secret = root + u"/geheim/daten"_s;
    write_file(secret, secret_line);
    QCOMPARE(::chmod(QFile::encodeName(root + u"/geheim"_s).constData(), 0700), 0);
    QCOMPARE(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    // nobody passes through the test's folder to reach TMPDIR.
    QCOMPARE(::chmod(QFile::encodeName(root).constData(), 0711), 0);
    const QString temporary = root + u"/tmp"_s;
    QVERIFY(QDir().mkpath(temporary));
    QCOMPARE(::chmod(QFile::encodeName(temporary).constData(), 0700), 0);
    if (tmpdir_of_nobody)
        QCOMPARE(::chown(QFile::encodeName(temporary).constData(), 65534, 65534), 0);
    environment.insert(u"TMPDIR"_s, temporary);
    write_editor(QByteArray(editor).replace("SECRET", "'" + secret.toUtf8() + "'"));

    const Run result = run({});
    QCOMPARE(file_bytes(secret), secret_line);
    for (const QString& name : folder_entries(work))
        QVERIFY2(!file_bytes(work + u'/' + name).contains(secret_line.trimmed()), qPrintable(name));
    if (!refused)
        return;
    QCOMPARE(file_bytes(work + u"/tasks_log.tmp"_s), LOG);
    QVERIFY(result.exit_code > 0);
    QVERIFY(result.err.startsWith("pensumo-bearbeiten: "));
}

QTEST_GUILESS_MAIN(TestEditProgram)
#include "test_edit_program.moc"
