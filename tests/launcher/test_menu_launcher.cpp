// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/dialog_shows.h"
#include "test_files.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <memory>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr uid_t NOBODY = 65534;
// Root started from the menu with a person's HOME, as sudo -E passes it on.
constexpr auto OTHER_USERS_HOME = "root with another user's HOME";
} // namespace

// The menu entry's launcher as a process: it starts a stand-in for pensumo
// in the menu's folder, or shows why not in a dialog and makes nothing.
class TestMenuLauncher : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void starts_pensumo_in_the_menu_folder_data();
    void starts_pensumo_in_the_menu_folder();
    void failures_shown_in_a_dialog_data();
    void failures_shown_in_a_dialog();
    void without_a_display_only_standard_error();

private:
    // In a variable or argument "@" stands for the test's folder, "/#" for a
    // name in the root that does not exist.
    void start(QProcess& process, const QStringList& variables, const QStringList& arguments);
    QString here(QString text) const {
        return text.replace(u'@', folder->path()).replace(u'#', in_root.mid(1));
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString stand_in;
    QString in_root;
};

void TestMenuLauncher::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir().mkpath(folder->filePath(u"home"_s)));
    // Says where it was started and the folder's mode, and ends in a way of
    // its own, so that its status shows the launcher became it.
    stand_in = folder->filePath(u"pensumo"_s);
    write_file(stand_in, "#!/bin/sh\npwd -P\nstat -c %a .\nexit 7\n");
    QVERIFY(QFile::setPermissions(stand_in, QFile::permissions(stand_in) | QFile::ExeOwner));
    in_root = u"/pensumo-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A folder made in the root by mistake goes again.
void TestMenuLauncher::cleanup() {
    QDir(in_root).removeRecursively();
}

void TestMenuLauncher::start(QProcess& process, const QStringList& variables,
                             const QStringList& arguments) {
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
    // The locale a desktop passes on, which words the system's reasons.
    for (const QString& name : {u"LANG"_s, u"LC_ALL"_s}) {
        if (qEnvironmentVariableIsSet(qPrintable(name)))
            environment.insert(name, qEnvironmentVariable(qPrintable(name)));
    }
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), here(variable.section(u'=', 1)));
    QStringList with_folder;
    for (const QString& argument : arguments)
        with_folder << here(argument);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder->filePath(u"home"_s));
    process.start(QStringLiteral(MENU_LAUNCHER_PATH), with_folder);
    QVERIFY(process.waitForStarted());
}

void TestMenuLauncher::starts_pensumo_in_the_menu_folder_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("menu_folder");

    QTest::newRow("the home's data folder")
        << QStringList{u"HOME=@/home"_s} << "home/.local/share/pensumo";
    QTest::newRow("XDG_DATA_HOME")
        << QStringList{u"HOME=@/home"_s, u"XDG_DATA_HOME=@/daten"_s} << "daten/pensumo";
    QTest::newRow("XDG_DATA_HOME without HOME")
        << QStringList{u"XDG_DATA_HOME=@/daten"_s} << "daten/pensumo";
    QTest::newRow("relative XDG_DATA_HOME is ignored")
        << QStringList{u"HOME=@/home"_s, u"XDG_DATA_HOME=daten"_s} << "home/.local/share/pensumo";
}

void TestMenuLauncher::starts_pensumo_in_the_menu_folder() {
    QFETCH(QStringList, variables);
    QFETCH(QString, menu_folder);
    QProcess process;
    start(process, variables, {stand_in});
    QVERIFY(process.waitForFinished(30'000));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 7);
    QCOMPARE(process.readAllStandardOutput(),
             QFile::encodeName(folder->filePath(menu_folder)) + "\n700\n");
}

void TestMenuLauncher::failures_shown_in_a_dialog_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString cannot_start = u"Pensumo kann nicht starten: "_s;
    const QString no_folder = cannot_start + u"Für das Protokoll gibt es keinen Ordner, da %1 und "
                                             u"XDG_DATA_HOME keinen absoluten Pfad nennt."_s;
    QTest::newRow("HOME unset") << QStringList() << QStringList{u"@/pensumo"_s}
                                << no_folder.arg(u"HOME nicht gesetzt ist"_s);
    QTest::newRow("HOME empty, which once made /.local/share/pensumo")
        << QStringList{u"HOME="_s} << QStringList{u"@/pensumo"_s}
        << no_folder.arg(u"HOME leer ist"_s);
    QTest::newRow("HOME relative, with XDG_DATA_HOME relative too")
        << QStringList{u"HOME=home"_s, u"XDG_DATA_HOME=daten"_s} << QStringList{u"@/pensumo"_s}
        << no_folder.arg(u"HOME kein absoluter Pfad ist"_s);
    QTest::newRow("XDG_DATA_HOME is a file")
        << QStringList{u"HOME=@/home"_s, u"XDG_DATA_HOME=@/pensumo"_s}
        << QStringList{u"@/pensumo"_s}
        << cannot_start + u"Der Ordner „@/pensumo“ kann nicht angelegt werden: "_s +
               qt_error_string(ENOTDIR) + u'.';
    QTest::newRow("a home that does not exist, as system users have")
        << QStringList{u"HOME=/#"_s} << QStringList{u"@/pensumo"_s}
        << cannot_start + u"Der Ordner „/#“ läge direkt im Wurzelverzeichnis, und dort "
                          u"legt Pensumo keinen Ordner an. Bitte HOME oder XDG_DATA_HOME prüfen."_s;
    QTest::newRow("pensumo missing") << QStringList{u"HOME=@/home"_s} << QStringList{u"@/fehlt"_s}
                                     << u"Das Programm „@/fehlt“ kann nicht gestartet werden: "_s +
                                            qt_error_string(ENOENT) + u'.';
    QTest::newRow("no program named")
        << QStringList{u"HOME=@/home"_s} << QStringList()
        << u"pensumo-menu startet Pensumo aus dem Anwendungsmenü und braucht dazu den Pfad des "
           u"Programms pensumo als einziges Argument."_s;
    // The home is made another user's for this row alone.
    const passwd* nobody = ::getpwuid(NOBODY);
    const QString other = nobody ? QString::fromUtf8(nobody->pw_name) : QString::number(NOBODY);
    QTest::newRow(OTHER_USERS_HOME)
        << QStringList{u"HOME=@/home"_s} << QStringList{u"@/pensumo"_s}
        << cannot_start + u"Der Ordner „@/home/.local“ entstünde als root im Ordner des Benutzers "_s
                          u"„%1“, der ihn dann nicht nutzen könnte. Bitte Pensumo als „%1“ "_s
                          u"starten."_s.arg(other);
}

// The dialog waits for the person, so the test ends it. Nothing is made,
// in the root least of all, but where pensumo is missing: its folder.
void TestMenuLauncher::failures_shown_in_a_dialog() {
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QStringList root_before = folder_entries(u"/"_s);
    if (QTest::currentDataTag() == std::string_view(OTHER_USERS_HOME) &&
        ::chown(qPrintable(folder->filePath(u"home"_s)), NOBODY, NOBODY) != 0)
        QSKIP("another user's home needs root to make");

    QProcess process;
    start(process, variables + QStringList{u"QT_QPA_PLATFORM=offscreen"_s}, arguments);
    const QByteArray text = here(message).toUtf8();
    QVERIFY(dialog_shows(process, text));
    process.kill();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.readAllStandardError().split('\n').first(), "pensumo-menu: " + text);
    QCOMPARE(folder_entries(u"/"_s), root_before);
    const bool folder_made = message.contains(u"Das Programm"_s);
    QCOMPARE(folder_entries(folder->filePath(u"home"_s)),
             folder_made ? QStringList{u".local"_s} : QStringList());
}

// Over ssh, say: Qt would abort for want of a display.
void TestMenuLauncher::without_a_display_only_standard_error() {
    QProcess process;
    start(process, {}, {stand_in});
    QVERIFY(process.waitForFinished(30'000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().startsWith("pensumo-menu: Pensumo kann nicht starten"));
}

QTEST_GUILESS_MAIN(TestMenuLauncher)
#include "test_menu_launcher.moc"
