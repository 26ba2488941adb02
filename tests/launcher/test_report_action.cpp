// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/dialog_shows.h"
#include "test_files.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// What is done in the reports folder before the month's report under test.
enum class Step {
    Report,
    // With an opener that waits while the person changes the workbook, as
    // some desktops' do.
    ReportChangedWhileOpen,
    OtherBytes,
    LaterTime,
    OtherBytesSameSizeAndTime,
    LibreOfficeLock,
    ExcelLock,
    ExcelLongNameLock,
    OwnWorkbook,
    OwnSecondWorkbook,
};

// The menu entry's report actions as a process: the workbook of the menu's
// log lands in the documents folder, beside a workbook changed since the last
// report rather than over it, and goes to the opener, or a dialog says why
// not. The tools are stand-ins or absent, in a PATH of their own.
class TestReportAction : public QObject {
    Q_OBJECT

private slots:
    void init();
    void workbook_in_the_documents_folder_data();
    void workbook_in_the_documents_folder();
    void changed_workbook_kept_data();
    void changed_workbook_kept();
    void no_opener_is_a_note_data();
    void no_opener_is_a_note();
    void skipped_lines_are_a_note();
    void what_the_report_did_told_by_its_status_data();
    void what_the_report_did_told_by_its_status();
    void home_whose_name_is_not_utf8();
    void failures_shown_in_a_dialog_data();
    void failures_shown_in_a_dialog();
    void record_never_written_through_a_link_data();
    void record_never_written_through_a_link();
    void reports_folder_never_a_strangers_link();
    void record_that_cannot_be_read_is_shown_data();
    void record_that_cannot_be_read_is_shown();
    void timesheets_in_a_folder_of_the_month_data();
    void timesheets_in_a_folder_of_the_month();

private:
    struct Finished {
        int status = -1;
        QByteArray error;
    };

    void start(QProcess& process, const QString& period, bool display,
               const QStringList& more = {},
               const QString& program = QStringLiteral(REPORT_PROGRAM_PATH));
    // This month's report, without a display: a dialog program ends at once.
    Finished report_month(const QString& program = QStringLiteral(REPORT_PROGRAM_PATH));
    void take(Step step);
    QString home() const { return folder->filePath(u"home"_s); }
    QString at(const QString& path) const { return folder->filePath(path); }

    std::unique_ptr<QTemporaryDir> folder;
};

namespace {

enum Setup {
    NoSetup = 0,
    WithLog = 1,
    DocumentsNamed = 2,
    DocumentsMade = 4,
    WithUserDirTool = 8,
    WithOpener = 16,
    FileForReportsFolder = 32,
    FolderForLog = 64,
    FailingOpener = 128,
    UnreadableLine = 256,
    WithSettings = 512,
    WrongSettings = 1024,
};

constexpr auto RECORD = ".pensumo-arbeitsmappen";

} // namespace

void TestReportAction::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir().mkpath(at(u"home/.local/share/pensumo"_s)));
    QVERIFY(QDir().mkpath(at(u"bin"_s)));
}

void TestReportAction::start(QProcess& process, const QString& period, bool display,
                             const QStringList& more, const QString& program) {
    QProcessEnvironment environment;
    environment.insert(u"HOME"_s, home());
    environment.insert(u"PATH"_s, at(u"bin"_s));
    if (display)
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home());
    process.start(QStringLiteral(REPORT_ACTION_PATH), QStringList{program, period} + more);
    QVERIFY(process.waitForStarted());
}

TestReportAction::Finished TestReportAction::report_month(const QString& program) {
    QProcess process;
    start(process, u"monat"_s, false, {}, program);
    if (!process.waitForFinished(60'000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

namespace {

// Notes the file it was given.
constexpr auto NOTING_OPENER = "echo \"$1\" > \"$HOME/../geoeffnet\"\n";

void install_opener(const QString& root, const QByteArray& script) {
    const QString opener = root + u"/bin/xdg-open"_s;
    write_file(opener, "#!/bin/sh\n" + script);
    QVERIFY(QFile::setPermissions(opener, QFile::permissions(opener) | QFile::ExeOwner));
}

void prepare(const QString& root, int setup) {
    const QString home = root + u"/home"_s;
    const QString log = home + u"/.local/share/pensumo/tasks_log.tmp"_s;
    if (setup & WithLog)
        write_file(log, QDate::currentDate().toString(Qt::ISODate).toUtf8() +
                            "|08:00:00|09:30:00|1:30:00|Angebot Müller|No Image|Stopped\n");
    if (setup & UnreadableLine) {
        QFile file(log);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("kein Eintrag\n") > 0);
    }
    if (setup & FolderForLog)
        QVERIFY(QDir().mkdir(log));
    if (setup & DocumentsNamed) {
        QVERIFY(QDir().mkpath(home + u"/.config"_s));
        write_file(home + u"/.config/user-dirs.dirs"_s, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    }
    if (setup & DocumentsMade)
        QVERIFY(QDir().mkdir(home + u"/Dokumente"_s));
    if (setup & WithUserDirTool)
        QVERIFY(QFile::link(u"/usr/bin/xdg-user-dir"_s, root + u"/bin/xdg-user-dir"_s));
    if (setup & WithOpener)
        install_opener(root, NOTING_OPENER);
    // As xdg-open with no program for the type: lines for a terminal on both
    // streams, then its status for "no tool".
    if (setup & FailingOpener)
        install_opener(root, "echo 'xdg-open: no method available for opening the file'\n"
                             "echo 'xdg-mime: mimetype argument missing' >&2\nexit 3\n");
    if (setup & FileForReportsFolder)
        write_file(home + u"/Pensumo-Berichte"_s, "kein Ordner");
    if (setup & (WithSettings | WrongSettings)) {
        QVERIFY(QDir().mkpath(home + u"/.config/pensumo"_s));
        write_file(home + u"/.config/pensumo/bericht.conf"_s,
                   setup & WithSettings ? "# Viertelstunden\nrunden = 15\nohne = angebot*\n"
                                          "krank = Krank*\n"
                                        : "runden = viertel\n");
    }
}

QString month_name(QDate first) {
    return u"Pensumo-%1-%2.xlsx"_s.arg(first.year()).arg(first.month(), 2, 10, QLatin1Char('0'));
}

QString this_month(int number = 1) {
    const QDate today = QDate::currentDate();
    const QString name = month_name(today.addDays(1 - today.day()));
    return number == 1 ? name : name.chopped(5) + u" (%1).xlsx"_s.arg(number);
}

// Bytes, file and modification time, which all stay while nothing writes it.
QByteArray fingerprint(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return file_bytes(path) + '|' + QByteArray::number(status.st_ino) + '|' +
           QByteArray::number(status.st_mtim.tv_sec) + '.' +
           QByteArray::number(status.st_mtim.tv_nsec);
}

void set_modified(const QString& path, timespec modified) {
    const timespec times[2]{{0, UTIME_OMIT}, modified};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

void change_workbook(const QString& path, Step step) {
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QFile workbook(path);
    QVERIFY(workbook.open(QIODevice::ReadWrite));
    if (step == Step::OtherBytes) {
        QVERIFY(workbook.seek(workbook.size()));
        QVERIFY(workbook.write("meine Notizen") > 0);
        return;
    }
    if (step == Step::OtherBytesSameSizeAndTime)
        QCOMPARE(workbook.write("XY"), 2);
    workbook.close();
    set_modified(path, step == Step::LaterTime
                           ? timespec{status.st_mtim.tv_sec + 1, status.st_mtim.tv_nsec}
                           : status.st_mtim);
}

} // namespace

void TestReportAction::take(Step step) {
    const QString reports = at(u"home/Pensumo-Berichte"_s);
    const QByteArray lock =
        ",Anna,rechner,01.12.2026 09:00,file:///home/anna/.config/libreoffice/4;";
    switch (step) {
    case Step::Report:
        QCOMPARE(report_month().status, 0);
        return;
    case Step::ReportChangedWhileOpen:
        install_opener(folder->path(), "echo 'meine Notizen' >> \"$1\"\n");
        QCOMPARE(report_month().status, 0);
        install_opener(folder->path(), NOTING_OPENER);
        return;
    case Step::OtherBytes:
    case Step::LaterTime:
    case Step::OtherBytesSameSizeAndTime:
        change_workbook(reports + u'/' + this_month(), step);
        return;
    case Step::LibreOfficeLock:
        write_file(reports + u"/.~lock."_s + this_month() + u'#', lock);
        return;
    case Step::ExcelLock:
        write_file(reports + u"/~$"_s + this_month(), lock);
        return;
    case Step::ExcelLongNameLock:
        write_file(reports + u"/~$"_s + this_month().mid(2), lock);
        return;
    case Step::OwnWorkbook:
    case Step::OwnSecondWorkbook:
        write_file(reports + u'/' + this_month(step == Step::OwnWorkbook ? 1 : 2),
                   "eine eigene Arbeitsmappe");
        return;
    }
}

void TestReportAction::workbook_in_the_documents_folder_data() {
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("workbook");

    const QDate today = QDate::currentDate();
    int week_year = 0;
    const int last_week = today.addDays(-7).weekNumber(&week_year);
    QTest::newRow("the documents folder the desktop names")
        << (WithLog | DocumentsNamed | DocumentsMade | WithUserDirTool | WithOpener) << "monat"
        << u"home/Dokumente/Pensumo-Berichte/"_s + month_name(today.addDays(1 - today.day()));
    QTest::newRow("the home folder when the folder named is gone")
        << (WithLog | DocumentsNamed | WithUserDirTool | WithOpener) << "letzte-woche"
        << u"home/Pensumo-Berichte/Pensumo-KW%1-%2.xlsx"_s.arg(last_week, 2, 10, QLatin1Char('0'))
               .arg(week_year);
    QTest::newRow("the home folder without xdg-user-dir")
        << (WithLog | WithOpener) << "letzter-monat"
        << u"home/Pensumo-Berichte/"_s + month_name(today.addDays(1 - today.day()).addMonths(-1));
    QTest::newRow("with settings, whose file and what they leave out no note names")
        << (WithLog | WithOpener | WithSettings) << "monat"
        << u"home/Pensumo-Berichte/"_s + month_name(today.addDays(1 - today.day()));
    QTest::newRow("last month's working time, the settings' rounding replaced, no note of the "
                  "sick days' pattern that matched nothing")
        << (WithLog | WithOpener | WithSettings) << "arbeitszeit-letzter-monat"
        << u"home/Pensumo-Berichte/Arbeitszeit-"_s +
               month_name(today.addDays(1 - today.day()).addMonths(-1)).sliced(8);
}

void TestReportAction::workbook_in_the_documents_folder() {
    QFETCH(int, setup);
    QFETCH(QString, period);
    QFETCH(QString, workbook);
    prepare(folder->path(), setup);

    QProcess process;
    start(process, period, false);
    QVERIFY(process.waitForFinished(60'000));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(file_bytes(at(workbook)).startsWith("PK\x03\x04"), qPrintable(workbook));
    QCOMPARE(folder_entries(QFileInfo(at(workbook)).path()),
             (QStringList{RECORD, QFileInfo(workbook).fileName()}));
    QCOMPARE(file_bytes(at(u"geoeffnet"_s)), QFile::encodeName(at(workbook)) + '\n');
}

void TestReportAction::changed_workbook_kept_data() {
    QTest::addColumn<QList<Step>>("steps");
    // The number of the name the new workbook takes, 1 for the usual one.
    QTest::addColumn<int>("number");
    // The note's start, "@" for the reports folder; none when nothing is kept.
    QTest::addColumn<QString>("note");

    const QString changed = u"Die Arbeitsmappe „@/%1“ wurde seit dem letzten Bericht geändert und "
                            u"bleibt, wie sie ist; der neue Bericht liegt in „@/%2“."_s;
    const QString open = u"Die Arbeitsmappe „@/%1“ ist geöffnet (daneben liegt „%2“) und bleibt, "
                         u"wie sie ist; der neue Bericht liegt in „@/%3“."_s;
    const QString name = this_month();
    QTest::newRow("what the action wrote, replaced") << QList{Step::Report} << 1 << QString();
    QTest::newRow("other bytes") << QList{Step::Report, Step::OtherBytes} << 2
                                 << changed.arg(name, this_month(2));
    QTest::newRow("a later time, the same bytes")
        << QList{Step::Report, Step::LaterTime} << 2 << changed.arg(name, this_month(2));
    QTest::newRow("other bytes of the same size and time")
        << QList{Step::Report, Step::OtherBytesSameSizeAndTime} << 2
        << changed.arg(name, this_month(2));
    QTest::newRow("open in LibreOffice")
        << QList{Step::Report, Step::LibreOfficeLock} << 2
        << open.arg(name, u".~lock."_s + name + u'#', this_month(2));
    QTest::newRow("open in Excel, short name") << QList{Step::Report, Step::ExcelLock} << 2
                                               << open.arg(name, u"~$"_s + name, this_month(2));
    QTest::newRow("open in Excel, long name")
        << QList{Step::Report, Step::ExcelLongNameLock} << 2
        << open.arg(name, u"~$"_s + name.mid(2), this_month(2));
    QTest::newRow("changed while the opener waited")
        << QList{Step::ReportChangedWhileOpen} << 2 << changed.arg(name, this_month(2));
    QTest::newRow("a workbook no report wrote")
        << QList{Step::OwnWorkbook} << 2 << changed.arg(name, this_month(2));
    QTest::newRow("the next name taken as well")
        << QList{Step::OwnWorkbook, Step::OwnSecondWorkbook} << 3
        << changed.arg(name, this_month(3));
    QTest::newRow("the next name, as the action wrote it, replaced")
        << QList{Step::Report, Step::OtherBytes, Step::Report} << 2
        << changed.arg(name, this_month(2));
}

// Every other file in the folder stays as it was: bytes, file and time.
void TestReportAction::changed_workbook_kept() {
    QFETCH(QList<Step>, steps);
    QFETCH(int, number);
    QFETCH(QString, note);
    prepare(folder->path(), WithLog | WithOpener);
    const QString reports = at(u"home/Pensumo-Berichte"_s);
    QVERIFY(QDir().mkpath(reports));
    for (const Step step : steps)
        take(step);
    QHash<QString, QByteArray> before;
    for (const QString& name : folder_entries(reports))
        before.insert(name, fingerprint(reports + u'/' + name));

    const Finished finished = report_month();
    QCOMPARE(finished.status, 0);
    const QString expected_note = QString(note).replace(u'@', reports);
    QVERIFY2(note.isEmpty()
                 ? finished.error.isEmpty()
                 : finished.error.startsWith("pensumo-menu-bericht: " + expected_note.toUtf8()),
             finished.error.constData());
    const QString workbook = this_month(number);
    QCOMPARE(file_bytes(at(u"geoeffnet"_s)), QFile::encodeName(reports + u'/' + workbook) + '\n');
    QVERIFY(file_bytes(reports + u'/' + workbook).startsWith("PK\x03\x04"));
    QVERIFY(fingerprint(reports + u'/' + workbook) != before.value(workbook));
    QStringList names = before.keys();
    names << workbook << RECORD;
    names.removeDuplicates();
    names.sort();
    QCOMPARE(folder_entries(reports), names);
    for (const QString& name : before.keys()) {
        if (name != workbook && name != RECORD)
            QVERIFY2(fingerprint(reports + u'/' + name) == before.value(name), qPrintable(name));
    }
}

void TestReportAction::no_opener_is_a_note_data() {
    QTest::addColumn<int>("setup");
    QTest::addColumn<QByteArray>("opener_output");

    QTest::newRow("no program takes .xlsx")
        << (WithLog | FailingOpener)
        << "xdg-open: no method available for opening the file\n"
           "xdg-mime: mimetype argument missing\n"_ba;
    QTest::newRow("no opener at all") << int(WithLog) << QByteArray();
}

// The workbook was written, so the action ends well; the opener's lines go to
// standard error only. A second report replaces the first, as with a display.
void TestReportAction::no_opener_is_a_note() {
    QFETCH(int, setup);
    QFETCH(QByteArray, opener_output);
    prepare(folder->path(), setup);
    const QString reports = at(u"home/Pensumo-Berichte"_s);
    const QByteArray note =
        u"Die Arbeitsmappe „%1/%2“ ist geschrieben, aber es gibt kein Programm, "
        u"das .xlsx öffnet. Sie liegt im Ordner „%1“."_s.arg(reports, this_month())
            .toUtf8();

    const Finished finished = report_month();
    QCOMPARE(finished.status, 0);
    QCOMPARE(finished.error, opener_output + "pensumo-menu-bericht: " + note + '\n');
    QVERIFY(file_bytes(reports + u'/' + this_month()).startsWith("PK\x03\x04"));

    QProcess process;
    start(process, u"monat"_s, true);
    QVERIFY(dialog_shows(process, note, Dialog::Note));
    process.kill();
    QVERIFY(process.waitForFinished());
    QCOMPARE(folder_entries(reports), (QStringList{RECORD, this_month()}));
}

// A workbook that holds less than the log is written, but not in silence.
void TestReportAction::skipped_lines_are_a_note() {
    prepare(folder->path(), WithLog | UnreadableLine | WithOpener);
    const QString workbook = at(u"home/Pensumo-Berichte/"_s) + this_month();

    const Finished finished = report_month();
    QCOMPARE(finished.status, 0);
    QCOMPARE(finished.error,
             u"pensumo-menu-bericht: Die Arbeitsmappe „%1“ ist geschrieben, aber pensumo-bericht "
             u"meldet dazu: 1 Zeile übersprungen: 1 nicht im Format des Protokolls.\n"_s
                 .arg(workbook)
                 .toUtf8());
    QVERIFY(file_bytes(workbook).startsWith("PK\x03\x04"));
}

void TestReportAction::what_the_report_did_told_by_its_status_data() {
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("report_error");
    // The action's line on standard error, "@" for the workbook; none for none.
    QTest::addColumn<QString>("said");
    const QString written = u"Die Arbeitsmappe „@“ ist geschrieben, aber pensumo-bericht meldet "
                            u"dazu: "_s;
    const QString cannot = u"Der Bericht kann nicht entstehen: "_s;
    QTest::newRow("lines skipped, in the status alone")
        << 0 << "workbook @\nlines-not-in-format 1\n"_ba << QByteArray()
        << written + u"1 Zeile übersprungen: 1 nicht im Format des Protokolls."_s;
    QTest::newRow("a pattern of the working-time record that matched nothing, left out")
        << 0 << "workbook @\npattern-matching-nothing krank Krank*\n"_ba << QByteArray()
        << QString();
    QTest::newRow("sentences on standard error the status does not say")
        << 0 << "workbook @\n"_ba
        << "pensumo-bericht: 3 Zeilen übersprungen: 3 nicht im Format des Protokolls.\n"
           "pensumo-bericht: Für „Kunde X“ gibt es einen Satz, aber keine Einträge.\n"_ba
        << QString();
    QTest::newRow("a rate without entries, then why it failed, in the status's words")
        << 1 << "rate-without-entries Kunde X\nfailure Die Arbeitsmappe ist nicht geschrieben.\n"_ba
        << "pensumo-bericht: Protokoll: /anderswo\npensumo-bericht: etwas anderes\n"_ba
        << cannot + u"Für „Kunde X“ gibt es einen Satz, aber keine Einträge. Die Arbeitsmappe "
                    u"ist nicht geschrieben."_s;
    QTest::newRow("a report ended before it could say why, by its standard error")
        << 2 << QByteArray() << "pensumo-bericht: Nicht genug Arbeitsspeicher für den Bericht.\n"_ba
        << cannot + u"Nicht genug Arbeitsspeicher für den Bericht."_s;
}

// A stand-in for the report, which writes the workbook, its status and its
// standard error as the row says: what the action says follows the status
// and the exit code, never the report's sentences beside them.
void TestReportAction::what_the_report_did_told_by_its_status() {
    QFETCH(int, exit_code);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, report_error);
    QFETCH(QString, said);
    prepare(folder->path(), WithLog | WithOpener);
    const QString workbook = at(u"home/Pensumo-Berichte/"_s) + this_month();
    const QString stand_in = at(u"bin/bericht"_s);
    write_file(at(u"status"_s), QByteArray(status).replace('@', QFile::encodeName(workbook)));
    write_file(at(u"fehler"_s), report_error);
    write_file(stand_in, "#!/bin/bash\n"
                         "for argument; do case $argument in\n"
                         "  --xlsx=*) workbook=${argument#--xlsx=} ;;\n"
                         "  --status-fd=*) descriptor=${argument#--status-fd=} ;;\n"
                         "esac; done\n"
                         "printf 'PK\\003\\004' > \"$workbook\"\n"
                         "/bin/cat \"$HOME/../status\" >&\"$descriptor\"\n"
                         "/bin/cat \"$HOME/../fehler\" >&2\n"
                         "exit " +
                             QByteArray::number(exit_code) + "\n");
    QVERIFY(QFile::setPermissions(stand_in, QFile::permissions(stand_in) | QFile::ExeOwner));

    const Finished finished = report_month(stand_in);
    QCOMPARE(finished.status, exit_code == 0 ? 0 : 1);
    const QByteArray first_line = finished.error.left(finished.error.indexOf('\n') + 1);
    QCOMPARE(first_line, said.isEmpty()
                             ? QByteArray()
                             : "pensumo-menu-bericht: " +
                                   QString(said).replace(u'@', workbook).toUtf8() + '\n');
}

// Qt passes no argument that is not UTF-8 whole; the log, the workbook and the
// opener are reached all the same.
void TestReportAction::home_whose_name_is_not_utf8() {
    const std::string home = QFile::encodeName(folder->path()).toStdString() + "/h\xe4me";
    // QTemporaryDir cannot name this folder in a UTF-8 locale, so it would stay behind.
    struct RemovedAtEnd {
        std::string path;
        ~RemovedAtEnd() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removed{home};
    std::filesystem::create_directories(home + "/.local/share/pensumo");
    std::ofstream(home + "/.local/share/pensumo/tasks_log.tmp")
        << QDate::currentDate().toString(Qt::ISODate).toStdString()
        << "|08:00:00|09:30:00|1:30:00|Angebot|No Image|Stopped\n";
    install_opener(folder->path(), "/usr/bin/realpath \"$1\" > \"$HOME/../geoeffnet\"\n");

    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment());
    process.start(u"/bin/sh"_s,
                  {u"-c"_s, u"HOME=\"$(printf '%s/h\\344me' \"$1\")\" PATH=\"$1/bin\" exec \"$2\" \"$3\" monat"_s,
                   u"sh"_s, folder->path(), QStringLiteral(REPORT_ACTION_PATH),
                   QStringLiteral(REPORT_PROGRAM_PATH)});
    QVERIFY(process.waitForFinished(60'000));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);
    const std::string workbook = home + "/Pensumo-Berichte/" + this_month().toStdString();
    QVERIFY(std::filesystem::is_regular_file(workbook));
    QCOMPARE(file_bytes(at(u"geoeffnet"_s)), QByteArray::fromStdString(workbook + '\n'));
}

void TestReportAction::failures_shown_in_a_dialog_data() {
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("period");
    // The start of the dialog's text; "@" for the test's folder.
    QTest::addColumn<QString>("message");

    const QString cannot = u"Der Bericht kann nicht entstehen: "_s;
    QTest::newRow("no log yet")
        << (DocumentsMade | WithUserDirTool | WithOpener) << "woche"
        << cannot + u"Es gibt noch kein Protokoll, da Pensumo aus dem Menü noch keinen Task "
                    u"gespeichert hat („@/home/.local/share/pensumo/tasks_log.tmp“ fehlt)."_s;
    QTest::newRow("a file where the reports folder goes")
        << (WithLog | WithOpener | FileForReportsFolder) << "woche"
        << cannot + u"Der Ordner „@/home/Pensumo-Berichte“ kann nicht angelegt werden: "_s;
    QTest::newRow("the report fails, in its own words")
        << (FolderForLog | WithOpener) << "woche"
        << cannot + u"„@/home/.local/share/pensumo/tasks_log.tmp“ kann nicht gelesen werden: "_s;
    QTest::newRow("a line of the settings the report refuses")
        << (WithLog | WithOpener | WrongSettings) << "woche"
        << cannot + u"Einstellungen „@/home/.config/pensumo/bericht.conf“, Zeile 1: „viertel“ "
                    u"bei runden ist keine ganze Zahl von Minuten von 1 bis 60, wie 15."_s;
    QTest::newRow("a period the actions do not have")
        << int(WithLog) << "jahr"
        << u"pensumo-menu-bericht schreibt einen Bericht aus dem Anwendungsmenü"_s;
}

// The dialog waits for the person, so the test ends it. No workbook, not
// even an empty one that held its name, is left.
void TestReportAction::failures_shown_in_a_dialog() {
    QFETCH(int, setup);
    QFETCH(QString, period);
    QFETCH(QString, message);
    prepare(folder->path(), setup);

    QProcess process;
    start(process, period, true);
    process.setReadChannel(QProcess::StandardError);
    QVERIFY(process.waitForReadyRead(60'000));
    QByteArray line = process.readLine();
    QVERIFY(line.startsWith("pensumo-menu-bericht: "));
    const QByteArray text = line.mid(22).chopped(1);
    QVERIFY2(text.startsWith(QString(message).replace(u'@', folder->path()).toUtf8()),
             text.constData());
    QVERIFY(dialog_shows(process, text));
    process.kill();
    QVERIFY(process.waitForFinished());
    QCOMPARE(folder_entries(at(u"home/Pensumo-Berichte"_s)), QStringList());
}

namespace {

// Who put the link where the record goes.
enum class Planter {
    // The person, in their own documents folder.
    Self,
    // Another user, nobody, in a reports folder that the person's group may
    // write, as one made under the file creation mask 002 is.
    OtherUser,
};

// A name's type, inode, size and time as it stands, not followed, and where
// a link leads; nothing is read, so a pipe cannot block it.
QByteArray standing(const QString& path) {
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &status) != 0)
        return {};
    std::error_code not_a_link;
    return QByteArray::number(status.st_mode) + '|' + QByteArray::number(status.st_ino) + '|' +
           QByteArray::number(status.st_size) + '|' + QByteArray::number(status.st_mtim.tv_sec) +
           '.' + QByteArray::number(status.st_mtim.tv_nsec) + '|' +
           QByteArray::fromStdString(
               std::filesystem::read_symlink(name.toStdString(), not_a_link).native());
}

// A dialog waits for the person, and a hung action for ever.
void end(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished();
}

// Runs `arguments` as nobody, without groups but nobody's own.
bool as_nobody(const QStringList& arguments) {
    QProcess process;
    process.start(u"setpriv"_s,
                  QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s} +
                      arguments);
    return process.waitForFinished(10'000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace
Q_DECLARE_METATYPE(Planter)

// What stands under the record's name instead of a record.
enum class RecordStanding { Pipe, Huge, Folder };
Q_DECLARE_METATYPE(RecordStanding)

void TestReportAction::record_never_written_through_a_link_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<Planter>("planter");
    const QString document = u"home/Diplomarbeit.txt"_s;
    const QString log = u"home/.local/share/pensumo/tasks_log.tmp"_s;
    QTest::newRow("to a document, in the person's own folder") << document << Planter::Self;
    QTest::newRow("to the menu's log, in the person's own folder") << log << Planter::Self;
    QTest::newRow("to a document, put there by another user") << document << Planter::OtherUser;
    QTest::newRow("to the menu's log, put there by another user") << log << Planter::OtherUser;
}

// A link where the record goes is never followed: the file it leads to and
// the log stay as they were, the link stays, and a dialog names the record.
void TestReportAction::record_never_written_through_a_link() {
    QFETCH(QString, target);
    QFETCH(Planter, planter);
    if (planter == Planter::OtherUser && ::geteuid() != 0)
        QSKIP("only root can act as another user");
    prepare(folder->path(), WithLog | WithOpener);
    write_file(at(u"home/Diplomarbeit.txt"_s), "Kapitel 1: Einleitung\n");
    const QString reports = at(u"home/Pensumo-Berichte"_s);
    const QString record = reports + u'/' + RECORD;
    QVERIFY(QDir().mkpath(reports));
    if (planter == Planter::Self) {
        QVERIFY(QFile::link(at(target), record));
    } else {
        for (const QString& path : {folder->path(), home()})
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0755), 0);
        QCOMPARE(::chown(QFile::encodeName(reports).constData(), 0, 65534), 0);
        QCOMPARE(::chmod(QFile::encodeName(reports).constData(), 0775), 0);
        QVERIFY(as_nobody({u"ln"_s, u"-s"_s, at(target), record}));
    }
    const QString log = at(u"home/.local/share/pensumo/tasks_log.tmp"_s);
    const QByteArray document_before = fingerprint(at(u"home/Diplomarbeit.txt"_s));
    const QByteArray log_before = fingerprint(log);
    const QByteArray link_before = standing(record);
    const QStringList home_before = folder_entries(home());

    QProcess process;
    start(process, u"monat"_s, true);
    const std::optional<QByteArray> dialog = dialog_text(process, 60'000);
    end(process);

    QVERIFY2(fingerprint(at(u"home/Diplomarbeit.txt"_s)) == document_before,
             "the document was written");
    QVERIFY2(fingerprint(log) == log_before, "the log was written");
    QCOMPARE(standing(record), link_before);
    QCOMPARE(folder_entries(home()), home_before);
    QCOMPARE(folder_entries(reports), QStringList{RECORD});
    QVERIFY2(dialog, "no dialog");
    QVERIFY2(dialog->contains(record.toUtf8()), dialog->constData());
}

// A reports folder that another user put in a documents folder the person's
// group may write, as a link to the menu's folder: nothing goes there.
void TestReportAction::reports_folder_never_a_strangers_link() {
    if (::geteuid() != 0)
        QSKIP("only root can act as another user");
    prepare(folder->path(), WithLog | WithOpener);
    const QString menu = at(u"home/.local/share/pensumo"_s);
    const QString reports = at(u"home/Pensumo-Berichte"_s);
    QCOMPARE(::chmod(QFile::encodeName(folder->path()).constData(), 0755), 0);
    QCOMPARE(::chown(QFile::encodeName(home()).constData(), 0, 65534), 0);
    QCOMPARE(::chmod(QFile::encodeName(home()).constData(), 0775), 0);
    QVERIFY(as_nobody({u"ln"_s, u"-s"_s, menu, reports}));
    const QStringList menu_before = folder_entries(menu);

    QProcess process;
    start(process, u"monat"_s, true);
    const std::optional<QByteArray> dialog = dialog_text(process, 60'000);
    end(process);

    QCOMPARE(folder_entries(menu), menu_before);
    QVERIFY2(dialog, "no dialog");
    QVERIFY2(dialog->contains(reports.toUtf8()), dialog->constData());
}

void TestReportAction::record_that_cannot_be_read_is_shown_data() {
    QTest::addColumn<RecordStanding>("record_standing");
    QTest::newRow("a named pipe, which no one writes") << RecordStanding::Pipe;
    QTest::newRow("a file of 3 GB, sparse") << RecordStanding::Huge;
    QTest::newRow("a folder") << RecordStanding::Folder;
}

// The record is outside input: a pipe must not hang the action, nor a huge
// file end it without a word. Within a bound the action has become the
// dialog that names the record, and nothing in the folder changed.
void TestReportAction::record_that_cannot_be_read_is_shown() {
    QFETCH(RecordStanding, record_standing);
    prepare(folder->path(), WithLog | WithOpener);
    const QString reports = at(u"home/Pensumo-Berichte"_s);
    const QByteArray record = QFile::encodeName(reports + u'/' + RECORD);
    QVERIFY(QDir().mkpath(reports));
    write_file(reports + u'/' + this_month(), "eine eigene Arbeitsmappe");
    switch (record_standing) {
    case RecordStanding::Pipe:
        QCOMPARE(::mkfifo(record.constData(), 0600), 0);
        break;
    case RecordStanding::Huge:
        write_file(QFile::decodeName(record), {});
        QCOMPARE(::truncate(record.constData(), qint64(3) << 30), 0);
        break;
    case RecordStanding::Folder:
        QVERIFY(QDir().mkdir(QFile::decodeName(record)));
        break;
    }
    QHash<QString, QByteArray> before;
    for (const QString& name : folder_entries(reports))
        before.insert(name, standing(reports + u'/' + name));

    QProcess process;
    start(process, u"monat"_s, true);
    const std::optional<QByteArray> dialog = dialog_text(process, 30'000);
    const bool running = process.state() != QProcess::NotRunning;
    end(process);
    const QByteArray error = process.readAllStandardError();
    const QByteArray why =
        running ? "no dialog, still running after 30 s"
                : (process.exitStatus() == QProcess::NormalExit ? "no dialog, ended with status "
                                                                : "no dialog, ended by signal ") +
                      QByteArray::number(process.exitCode()) + ": " + error;
    QVERIFY2(dialog, why.constData());
    QVERIFY2(dialog->contains(record), dialog->constData());
    QVERIFY2(error.contains(record), error.constData());
    QStringList names = before.keys();
    names.sort();
    QCOMPARE(folder_entries(reports), names);
    for (const QString& name : folder_entries(reports))
        QVERIFY2(standing(reports + u'/' + name) == before.value(name), qPrintable(name));
}

void TestReportAction::timesheets_in_a_folder_of_the_month_data() {
    QTest::addColumn<bool>("entries");
    QTest::addColumn<bool>("change_one");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("one per group") << true << false
                                   << QStringList{"Stundennachweis Büro Schäfer %1.pdf",
                                                  "Stundennachweis Kunde Müller %1.pdf"};
    QTest::newRow("one a person changed kept beside the next")
        << true << true
        << QStringList{"Stundennachweis Büro Schäfer %1.pdf",
                       "Stundennachweis Kunde Müller %1 (2).pdf",
                       "Stundennachweis Kunde Müller %1.pdf"};
    QTest::newRow("none without entries, which a note says") << false << false << QStringList{};
}

// Run twice: what the first run wrote is replaced, unless a person changed it.
void TestReportAction::timesheets_in_a_folder_of_the_month() {
    QFETCH(bool, entries);
    QFETCH(bool, change_one);
    QFETCH(QStringList, files);
    prepare(folder->path(), WithOpener);
    const QDate today = QDate::currentDate();
    const QDate last_month = today.addDays(1 - today.day()).addMonths(-1);
    const QByteArray day = last_month.addDays(13).toString(Qt::ISODate).toUtf8();
    write_file(at(u"home/.local/share/pensumo/tasks_log.tmp"_s),
               entries
                   ? day + "|08:00:00|09:30:00|1:30:00|Kunde Müller: Angebot|No Image|Stopped\n" +
                         day + "|10:00:00|10:30:00|0:30:00|Büro Schäfer: Anruf|No Image|Stopped\n"
                   : QByteArray());
    const QString month = last_month.toString(u"yyyy-MM");
    const QString period_folder = at(u"home/Pensumo-Berichte/"_s + month);
    const QString changed = period_folder + u"/Stundennachweis Kunde Müller %1.pdf"_s.arg(month);
    QByteArray error;
    for (int run = 0; run < 2; ++run) {
        if (run == 1 && change_one)
            write_file(changed, "verändert");
        QProcess process;
        start(process, u"letzter-monat"_s, false, {u"stundennachweise"_s});
        QVERIFY(process.waitForFinished(60'000));
        QCOMPARE(process.exitCode(), 0);
        error = process.readAllStandardError();
    }
    QStringList expected = entries ? QStringList{RECORD} : QStringList{};
    for (const QString& file : files)
        expected << file.arg(month);
    expected.sort();
    QCOMPARE(folder_entries(period_folder), expected);
    for (const QString& file : expected.mid(1)) {
        const QString path = period_folder + u'/' + file;
        QVERIFY2(file_bytes(path).startsWith(change_one && path == changed ? "verändert" : "%PDF-"),
                 qPrintable(file));
    }
    QCOMPARE(error.contains("geändert"), change_one);
    QCOMPARE(error.contains("Kein Stundennachweis geschrieben"), !entries);
    QCOMPARE(file_bytes(at(u"geoeffnet"_s)),
             entries ? QFile::encodeName(period_folder) + '\n' : QByteArray("<unreadable>"));
}

QTEST_GUILESS_MAIN(TestReportAction)
#include "test_report_action.moc"
