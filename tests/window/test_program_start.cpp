// SPDX-License-Identifier: GPL-3.0-or-later
// The program before its window: a start that cannot show one ends with one
// line and leaves the folder as it was.
#include "test_files.h"
#include "window/graphical_session.h"
#include "window/texts.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks that the program gives up before touching the disk when no display can be had. One test
// feeds graphical_session_available with hand-built sets of variables, so the desktop that runs
// the tests plays no part. The other starts the real program in an empty folder with an
// environment that names no display, and expects exit code 1, one line on standard error and a
// folder that is still empty.
class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    void display_is_looked_for_data();
    void display_is_looked_for();
    void start_without_display_makes_nothing();
};

void TestProgramStart::display_is_looked_for_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("available");
    QTest::newRow("nothing set") << QStringList() << false;
    QTest::newRow("empty DISPLAY") << QStringList{u"DISPLAY="_s} << false;
    QTest::newRow("X11") << QStringList{u"DISPLAY=:0"_s} << true;
    QTest::newRow("Wayland") << QStringList{u"WAYLAND_DISPLAY=wayland-1"_s} << true;
    QTest::newRow("xcb asked for, only Wayland there")
        << QStringList{u"QT_QPA_PLATFORM=xcb"_s, u"WAYLAND_DISPLAY=wayland-1"_s} << false;
    QTest::newRow("Wayland with options, then xcb")
        << QStringList{u"QT_QPA_PLATFORM=wayland:scale=2;xcb"_s, u"DISPLAY=:0"_s} << true;
    QTest::newRow("Wayland asked for, nothing there")
        << QStringList{u"QT_QPA_PLATFORM=wayland"_s, u"XDG_RUNTIME_DIR=/nirgends"_s} << false;
    QTest::newRow("offscreen needs no display")
        << QStringList{u"QT_QPA_PLATFORM=offscreen"_s} << true;
}

void TestProgramStart::display_is_looked_for() {
    QFETCH(QStringList, variables);
    QFETCH(bool, available);
    QProcessEnvironment environment;
    // The split is at the first equals sign, so a value may hold more of them:
    // QT_QPA_PLATFORM=wayland:scale=2;xcb gives wayland:scale=2;xcb.
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QCOMPARE(graphical_session_available(environment), available);
}

void TestProgramStart::start_without_display_makes_nothing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment;
    // HOME is the watched folder too, so a settings or cache file written under it would show in
    // the listing below, hidden or not.
    environment.insert(u"HOME"_s, folder.path());
    environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PENSUMO_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             texts::NO_GRAPHICAL_SESSION + u'\n');
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// Without a GUI application object these tests run on a machine that has no display.
QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_program_start.moc"
