// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bericht's timesheets as a process where no display is: over SSH or
// in a terminal of its own, whatever platform the environment names; and a
// copy of the program without the modules that write PDFs and workbooks.
#include "test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built report program as a child process in a temporary folder that holds a one-line
// task log, and judges it by its exit code, its streams and the files it leaves. One test varies
// the display settings in the child's environment and expects a PDF each time. The other starts a
// copy of the program from a folder without its modules and expects a refusal where a PDF or
// workbook was asked for. Each test takes its rows from the slot of the same name ending in _data,
// which Qt Test calls first.
class TestTimesheetProgram : public QObject {
    Q_OBJECT

private slots:
    void written_without_a_display_data();
    void written_without_a_display();
    void said_when_a_module_is_missing_data();
    void said_when_a_module_is_missing();
};

void TestTimesheetProgram::written_without_a_display_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("runtime_folder");
    QTest::newRow("no platform named") << QString() << true;
    QTest::newRow("X11 named, no DISPLAY") << QStringLiteral("xcb") << true;
    QTest::newRow("Wayland named, no runtime folder") << QStringLiteral("wayland") << false;
    // A Qt GUI application aborts when it can't load the platform plugin named, so this row passes
    // only if the name does no harm to the run.
    QTest::newRow("a platform Qt lacks") << QStringLiteral("keine") << false;
}

void TestTimesheetProgram::written_without_a_display() {
    QFETCH(QString, platform);
    QFETCH(bool, runtime_folder);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The one task lies on 14 December, inside the range from --von to --bis below, so the report
    // has something to show.
    write_file(folder.filePath(QStringLiteral("tasks_log.tmp")),
               "2026-12-14|08:00:00|09:00:00|1:00:00|Kunde Müller: Angebot|No Image|Stopped\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child starts from the tester's own environment; a display or platform left in it would
    // decide the outcome instead of the row.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    // An empty platform leaves the variable unset, which is not the same as setting it to an empty
    // value.
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (runtime_folder)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    QProcess report;
    report.setProcessEnvironment(environment);
    report.setWorkingDirectory(folder.path());
    report.start(QStringLiteral(REPORT_PROGRAM_PATH),
                 {QStringLiteral("--keine-einstellungen"), QStringLiteral("--datei=tasks_log.tmp"),
                  QStringLiteral("--von=2026-12-01"), QStringLiteral("--bis=2026-12-31"),
                  QStringLiteral("--pdf=nachweis.pdf")});
    // False after 60 seconds or if the program never started. QVERIFY then leaves the function,
    // and report, declared after folder, is destroyed first, which kills a child still running
    // before its folder is removed.
    QVERIFY(report.waitForFinished(60'000));
    const QByteArray err = report.readAllStandardError();
    QCOMPARE(report.exitStatus(), QProcess::NormalExit);
    QCOMPARE(report.exitCode(), 0);
    // The report's own two lines, nothing of Qt's.
    QCOMPARE(err.count('\n'), 2);
    // The PDF was asked for by a relative name, yet the message must give its full path.
    QVERIFY2(err.contains("Stundennachweis: " +
                          folder.filePath(QStringLiteral("nachweis.pdf")).toUtf8()),
             err.constData());
    QVERIFY(file_bytes(folder.filePath(QStringLiteral("nachweis.pdf"))).startsWith("%PDF-1.4"));
}

// An empty module marks the row that must succeed; the other rows give the module's path in the
// build and two pieces of the expected message.
void TestTimesheetProgram::said_when_a_module_is_missing_data() {
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("writes");
    const QString pdf = QStringLiteral(PDF_MODULE_PATH);
    const QString workbook = QStringLiteral(WORKBOOK_MODULE_PATH);
    const QString no_pdf = QStringLiteral("Es wurde kein PDF geschrieben: ");
    // The %1 stays open here because the temporary folder doesn't exist until the test body runs.
    const QString no_workbook =
        QStringLiteral("Die Arbeitsmappe „%1/mappe.xlsx“ wird nicht geschrieben: ");
    const QString pdfs = QStringLiteral("PDFs zeichnet");
    const QString workbooks = QStringLiteral("Arbeitsmappen schreibt");
    QTest::newRow("timesheet") << QStringList{QStringLiteral("--pdf=nachweis.pdf")} << pdf
                               << no_pdf << pdfs;
    QTest::newRow("one per group") << QStringList{QStringLiteral("--pdf-je-gruppe=.")} << pdf
                                   << no_pdf << pdfs;
    QTest::newRow("working-time form")
        << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--pdf=nachweis.pdf")} << pdf
        << no_pdf << pdfs;
    QTest::newRow("workbook") << QStringList{QStringLiteral("--xlsx=mappe.xlsx")} << workbook
                              << no_workbook << workbooks;
    QTest::newRow("working-time workbook")
        << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--xlsx=mappe.xlsx")}
        << workbook << no_workbook << workbooks;
    QTest::newRow("neither asked for") << QStringList{QStringLiteral("--csv")} << QString()
                                       << QString() << QString();
}

// A copy of the program without its modules beside it: every report but a
// PDF or a workbook runs as ever; those are refused, naming the place the
// module was looked for, and nothing is written.
void TestTimesheetProgram::said_when_a_module_is_missing() {
    QFETCH(QStringList, output);
    QFETCH(QString, module);
    QFETCH(QString, refused);
    QFETCH(QString, writes);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("bin/pensumo-bericht"));
    // QFile::copy creates no folders, so bin has to be there first. The copy keeps the file's
    // permissions and can therefore be started.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("bin")));
    QVERIFY(QFile::copy(QStringLiteral(REPORT_PROGRAM_PATH), program));
    write_file(folder.filePath(QStringLiteral("tasks_log.tmp")),
               "2026-12-14|08:00:00|09:00:00|1:00:00|Kunde Müller: Angebot|No Image|Stopped\n");
    QProcess report;
    report.setWorkingDirectory(folder.path());
    report.start(program, QStringList{QStringLiteral("--keine-einstellungen"),
                                      QStringLiteral("--datei=tasks_log.tmp"),
                                      QStringLiteral("--von=2026-12-01"),
                                      QStringLiteral("--bis=2026-12-31")} +
                              output);
    QVERIFY(report.waitForFinished(60'000));
    const QString err = QString::fromUtf8(report.readAllStandardError());
    const QByteArray out = report.readAllStandardOutput();
    QCOMPARE(report.exitStatus(), QProcess::NormalExit);
    // Lists plain files at the top of the folder, so bin doesn't count. The log must be alone
    // there after the successful row too, as --csv goes to standard output.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("tasks_log.tmp")});
    if (module.isEmpty()) {
        QCOMPARE(report.exitCode(), 0);
        QVERIFY(out.contains("Kunde Müller: Angebot"));
        return;
    }
    QCOMPARE(report.exitCode(), 1);
    QVERIFY(out.isEmpty());
    // Where the module lies from the program in the build, so from the copy.
    const QString beside =
        QFileInfo(QStringLiteral(REPORT_PROGRAM_PATH)).dir().relativeFilePath(module);
    const QString looked_for = QDir::cleanPath(folder.filePath(QStringLiteral("bin/") + beside));
    // The loader's own words between, in the language it speaks then.
    const QString named =
        QStringLiteral("pensumo-bericht: %1Die Bibliothek „%2“, mit der Pensumo %3, lässt sich "
                       "nicht laden (")
            .arg(QString(refused).replace(QStringLiteral("%1"), folder.path()), looked_for, writes);
    const QString advised =
        QStringLiteral("). Pensumo neu zu installieren bringt sie wieder.\n");
    // The message ends in a newline, so the last field is empty; counting from the second to last
    // gives the final line with its newline, which advised ends in as well.
    const QString last_line = err.section(u'\n', -2);
    // The size check demands some text from the loader between the two parts and keeps them from
    // overlapping.
    QVERIFY2(last_line.startsWith(named) && last_line.endsWith(advised) &&
                 last_line.size() > named.size() + advised.size(),
             qPrintable(last_line));
}

// Sets up a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestTimesheetProgram)
#include "test_timesheet_program.moc"
