// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/dialog_shows.h"
#include "test_files.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// The menu entry's report actions as a process: the workbook of the menu's
// log lands in the documents folder and goes to the opener, or a dialog says
// why not. The tools are stand-ins or absent, in a PATH of their own.
class TestReportAction : public QObject {
    Q_OBJECT

private slots:
    void init();
    void workbook_in_the_documents_folder_data();
    void workbook_in_the_documents_folder();
    void failures_shown_in_a_dialog_data();
    void failures_shown_in_a_dialog();

private:
    void start(QProcess& process, const QString& period, bool display);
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
};

} // namespace

void TestReportAction::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir().mkpath(at(u"home/.local/share/pensumo"_s)));
    QVERIFY(QDir().mkpath(at(u"bin"_s)));
}

void TestReportAction::start(QProcess& process, const QString& period, bool display) {
    QProcessEnvironment environment;
    environment.insert(u"HOME"_s, home());
    environment.insert(u"PATH"_s, at(u"bin"_s));
    if (display)
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home());
    process.start(QStringLiteral(REPORT_ACTION_PATH), {QStringLiteral(REPORT_PROGRAM_PATH), period});
    QVERIFY(process.waitForStarted());
}

namespace {

void prepare(const QString& root, int setup) {
    const QString home = root + u"/home"_s;
    const QString log = home + u"/.local/share/pensumo/tasks_log.tmp"_s;
    if (setup & WithLog)
        write_file(log, QDate::currentDate().toString(Qt::ISODate).toUtf8() +
                            "|08:00:00|09:30:00|1:30:00|Angebot Müller|No Image|Stopped\n");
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
    if (setup & WithOpener) {
        const QString opener = root + u"/bin/xdg-open"_s;
        write_file(opener, "#!/bin/sh\necho \"$1\" > \"$HOME/../geoeffnet\"\n");
        QVERIFY(QFile::setPermissions(opener, QFile::permissions(opener) | QFile::ExeOwner));
    }
    if (setup & FileForReportsFolder)
        write_file(home + u"/Pensumo-Berichte"_s, "kein Ordner");
}

QString month_name(QDate first) {
    return u"Pensumo-%1-%2.xlsx"_s.arg(first.year()).arg(first.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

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
             QStringList{QFileInfo(workbook).fileName()});
    QCOMPARE(file_bytes(at(u"geoeffnet"_s)), QFile::encodeName(at(workbook)) + '\n');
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
    QTest::newRow("no program to open it")
        << int(WithLog) << "monat" << u"Der Bericht liegt in „@/home/Pensumo-Berichte/"_s;
    QTest::newRow("a period the actions do not have")
        << int(WithLog) << "jahr"
        << u"pensumo-menu-bericht schreibt einen Bericht aus dem Anwendungsmenü"_s;
}

// The dialog waits for the person, so the test ends it.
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
}

QTEST_GUILESS_MAIN(TestReportAction)
#include "test_report_action.moc"
