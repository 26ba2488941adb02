// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile/settings_file.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The report's settings file: where the environment puts it, and what of
// it is read when something else stands there.
class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void place_from_environment_data();
    void place_from_environment();
    void reading_data();
    void reading();

private:
    // Owns the folder on disk, which goes with its contents when the next row's init() replaces
    // it.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestSettingsFile::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestSettingsFile::place_from_environment_data() {
    // Byte arrays, as the values are handed on as plain C strings.
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("config_home");
    // Empty for none; "-" in the columns above for a variable not set.
    QTest::addColumn<QString>("file");

    QTest::newRow("in the home folder") << "/home/anna"_ba << "-"_ba
                                        << u"/home/anna/.config/pensumo/bericht.conf"_s;
    // The slash at the end must not show up doubled in the result, which is compared as text.
    QTest::newRow("XDG_CONFIG_HOME first") << "/home/anna"_ba << "/etc/anna/"_ba
                                           << u"/etc/anna/pensumo/bericht.conf"_s;
    QTest::newRow("XDG_CONFIG_HOME without HOME")
        << "-"_ba << "/etc/anna"_ba << u"/etc/anna/pensumo/bericht.conf"_s;
    QTest::newRow("a relative XDG_CONFIG_HOME is ignored")
        << "/home/anna"_ba << "konfig"_ba << u"/home/anna/.config/pensumo/bericht.conf"_s;
    QTest::newRow("an empty XDG_CONFIG_HOME is ignored")
        << "/home/anna"_ba << ""_ba << u"/home/anna/.config/pensumo/bericht.conf"_s;
    QTest::newRow("no HOME") << "-"_ba << "-"_ba << QString();
    QTest::newRow("an empty HOME") << ""_ba << "-"_ba << QString();
    // Neither value is absolute, so there is no file at all, rather than one that depends on the
    // working directory.
    QTest::newRow("a relative HOME") << "anna"_ba << "konfig"_ba << QString();
}

void TestSettingsFile::place_from_environment() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, config_home);
    QFETCH(QString, file);
    // "-" becomes a null pointer, while an empty value stays a pointer to an empty string, so the
    // two cases remain distinct. The value is taken by reference because the pointer returned
    // points into it and has to outlive the lambda.
    const auto variable = [](const QByteArray& value) {
        return value == "-" ? nullptr : value.constData();
    };
    const std::optional<std::filesystem::path> place =
        settings_file(variable(home), variable(config_home));
    QCOMPARE(place ? QString::fromStdString(place->native()) : QString(), file);
}

namespace {
// What stands at the settings file's place, or at its folder's, when it is read.
enum class Stand {
    Nothing,
    FileWhereItsFolderGoes,
    File,
    LargestFile,
    LargerFile,
    LinkToFile,
    LinkInFolderAllMayWrite,
    Pipe,
    Folder,
    LinkToDevice,
};
} // namespace
Q_DECLARE_METATYPE(Stand)

void TestSettingsFile::reading_data() {
    QTest::addColumn<Stand>("stand");
    // True for whatever stands at the name, even when it is refused and gives no bytes.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    // "kind found number" of the fault, empty for none.
    QTest::addColumn<QString>("fault");

    const QByteArray settings = "runden = 15\n";
    QTest::newRow("none: no settings, no fault") << Stand::Nothing << false << QByteArray() << "";
    // A path that runs through a plain file counts as no settings, just like a missing one.
    QTest::newRow("a file where its folder goes: none")
        << Stand::FileWhereItsFolderGoes << false << QByteArray() << "";
    QTest::newRow("a file") << Stand::File << true << settings << "";
    QTest::newRow("as large as settings may be")
        << Stand::LargestFile << true << QByteArray(MAX_SETTINGS_BYTES, '#') << "";
    // A file over the limit gives no bytes at all, not its beginning. The fault's number is a
    // literal here, while reading() works out the file's size from MAX_SETTINGS_BYTES, so changing
    // that limit calls for a look at this row.
    QTest::newRow("one byte larger")
        << Stand::LargerFile << true << QByteArray() << "TooLarge Other 65537";
    QTest::newRow("a link in the person's own folder, as dotfile managers lay them")
        << Stand::LinkToFile << true << settings << "";
    // The same link to the same target as in the row above; only the folder's mode decides.
    QTest::newRow("a link in a folder all may write")
        << Stand::LinkInFolderAllMayWrite << true << QByteArray() << "NotAFile Link 0";
    QTest::newRow("a named pipe, never opened, so nothing waits")
        << Stand::Pipe << true << QByteArray() << "NotAFile Pipe 0";
    QTest::newRow("a folder") << Stand::Folder << true << QByteArray() << "NotAFile Folder 0";
    // The fault says Device and not Link: in the person's own folder a link is followed, and what
    // it leads to is judged.
    QTest::newRow("a link to a device, never opened")
        << Stand::LinkToDevice << true << QByteArray() << "NotAFile Device 0";
}

void TestSettingsFile::reading() {
    QFETCH(Stand, stand);
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    const QString settings_folder = folder->filePath(u"pensumo"_s);
    const QString file = settings_folder + u"/bericht.conf"_s;
    const QString elsewhere = folder->filePath(u"dotfiles.conf"_s);
    // The target for the link rows, kept outside the settings folder.
    write_file(elsewhere, "runden = 15\n");
    // In the excepted row the name has to stay free for the plain file written below.
    if (stand != Stand::FileWhereItsFolderGoes)
        QVERIFY(QDir().mkdir(settings_folder));
    switch (stand) {
    case Stand::Nothing:
        break;
    case Stand::FileWhereItsFolderGoes:
        write_file(settings_folder, "kein Ordner");
        break;
    case Stand::File:
        write_file(file, "runden = 15\n");
        break;
    case Stand::LargestFile:
    case Stand::LargerFile:
        // The comparison adds 0 or 1, which gives exactly the limit or one byte more.
        write_file(file, QByteArray(MAX_SETTINGS_BYTES + (stand == Stand::LargerFile), '#'));
        break;
    case Stand::LinkInFolderAllMayWrite:
        // Writable by all with the sticky bit, like /tmp. The mode is set with chmod, as the umask
        // would cut one given to mkdir.
        QCOMPARE(::chmod(QFile::encodeName(settings_folder).constData(), 01777), 0);
        [[fallthrough]];
    case Stand::LinkToFile:
        QVERIFY(QFile::link(elsewhere, file));
        break;
    case Stand::Pipe:
        // Nobody opens the writing end, so an ordinary blocking open for reading would hang the
        // test here.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        break;
    case Stand::Folder:
        QVERIFY(QDir().mkdir(file));
        break;
    case Stand::LinkToDevice:
        // Reading /dev/zero never comes to an end, so only a check of the file's type can stop it
        // cleanly.
        QVERIFY(QFile::link(u"/dev/zero"_s, file));
        break;
    }

    const SettingsFileContent content = read_settings_file(QFile::encodeName(file).toStdString());
    QCOMPARE(content.exists, exists);
    QCOMPARE(content.bytes, bytes);
    // Indexed by the enumerator's value, so the words must keep the order of Fault::Kind; a value
    // inserted there shifts every name after it.
    static const char* const kinds[] = {"System",           "NotAFile",         "TooLarge",
                                        "OutOfMemory",      "InvalidUtf8",      "FolderNotDurable",
                                        "NoFreeBackupName", "LinkedFolder",     "NameTakenOver"};
    // Bound in the same way to the order of the fault's found values.
    static const char* const found[] = {"Folder", "Device", "Pipe", "Socket", "Link", "Other"};
    // The first arg() call fills both names at once and the second the number: kind 1, found 2 and
    // number 0 give "NotAFile Pipe 0". Without a fault the text is empty.
    const QString shown =
        content.error ? u"%1 %2 %3"_s.arg(QLatin1StringView(kinds[int(content.error->kind)]),
                                          QLatin1StringView(found[int(content.error->found)]))
                            .arg(content.error->number)
                      : QString();
    QCOMPARE(shown, fault);
    // The bare name without its folder, and for a link the link's own name, not its target's.
    if (content.error && content.error->kind == Fault::Kind::NotAFile)
        QCOMPARE(content.error->name, u"bericht.conf"_s);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
