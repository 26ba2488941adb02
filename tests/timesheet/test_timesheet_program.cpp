// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bericht's timesheets as a process where no display is: over SSH or
// in a terminal of its own, whatever platform the environment names.
#include "test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestTimesheetProgram : public QObject {
    Q_OBJECT

private slots:
    void written_without_a_display_data();
    void written_without_a_display();
    void said_when_the_pdf_library_is_missing_data();
    void said_when_the_pdf_library_is_missing();
};

void TestTimesheetProgram::written_without_a_display_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("runtime_folder");
    QTest::newRow("no platform named") << QString() << true;
    QTest::newRow("X11 named, no DISPLAY") << QStringLiteral("xcb") << true;
    QTest::newRow("Wayland named, no runtime folder") << QStringLiteral("wayland") << false;
    QTest::newRow("a platform Qt lacks") << QStringLiteral("keine") << false;
}

void TestTimesheetProgram::written_without_a_display() {
    QFETCH(QString, platform);
    QFETCH(bool, runtime_folder);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    write_file(folder.filePath(QStringLiteral("tasks_log.tmp")),
               "2026-12-14|08:00:00|09:00:00|1:00:00|Kunde Müller: Angebot|No Image|Stopped\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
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
    QVERIFY(report.waitForFinished(60'000));
    const QByteArray err = report.readAllStandardError();
    QCOMPARE(report.exitStatus(), QProcess::NormalExit);
    QCOMPARE(report.exitCode(), 0);
    // The report's own two lines, nothing of Qt's.
    QCOMPARE(err.count('\n'), 2);
    QVERIFY2(err.contains("Stundennachweis: " +
                          folder.filePath(QStringLiteral("nachweis.pdf")).toUtf8()),
             err.constData());
    QVERIFY(file_bytes(folder.filePath(QStringLiteral("nachweis.pdf"))).startsWith("%PDF-1.4"));
}

void TestTimesheetProgram::said_when_the_pdf_library_is_missing_data() {
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<int>("exit_code");
    QTest::newRow("timesheet") << QStringList{QStringLiteral("--pdf=nachweis.pdf")} << 1;
    QTest::newRow("one per group") << QStringList{QStringLiteral("--pdf-je-gruppe=.")} << 1;
    QTest::newRow("working-time form")
        << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--pdf=nachweis.pdf")} << 1;
    QTest::newRow("no PDF asked for") << QStringList{QStringLiteral("--csv")} << 0;
}

// A copy of the program without the library beside it: every report but a
// PDF runs as ever, a PDF is refused with the place the library was looked for.
void TestTimesheetProgram::said_when_the_pdf_library_is_missing() {
    QFETCH(QStringList, output);
    QFETCH(int, exit_code);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("bin/pensumo-bericht"));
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
    QCOMPARE(report.exitCode(), exit_code);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("tasks_log.tmp")});
    if (exit_code == 0) {
        QVERIFY(out.contains("Kunde Müller: Angebot"));
        return;
    }
    QVERIFY(out.isEmpty());
    // Where the library lies from the program in the build, so from the copy.
    const QString beside = QFileInfo(QStringLiteral(REPORT_PROGRAM_PATH))
                               .dir()
                               .relativeFilePath(QStringLiteral(PDF_LIBRARY_PATH));
    const QString library = QDir::cleanPath(folder.filePath(QStringLiteral("bin/") + beside));
    QVERIFY2(err.endsWith(QStringLiteral("pensumo-bericht: Es wurde kein PDF geschrieben: Die "
                                         "Bibliothek „%1“, mit der Pensumo PDFs zeichnet, lässt "
                                         "sich nicht laden (cannot open shared object file: No "
                                         "such file or directory). Pensumo neu zu installieren "
                                         "bringt sie wieder.\n")
                              .arg(library)),
             qPrintable(err));
}

QTEST_GUILESS_MAIN(TestTimesheetProgram)
#include "test_timesheet_program.moc"
