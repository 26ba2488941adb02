// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile/menu_folder.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QUuid>
#include <linux/capability.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Runs menu_folder() and make_menu_folder() through tables of named rows and compares what comes
// back with what each row expects. The first is checked as a mapping from two variable values to a
// path or a cause, the second against real folders, mostly below a temporary one that init() makes
// anew before each row. A refusal has to match in kind and path, and in making_the_folder() in
// reason too, so failing for another cause does not pass. The metatype declarations let optional
// enum values travel through the test columns.
Q_DECLARE_METATYPE(std::optional<MenuFolder::Missing>)
Q_DECLARE_METATYPE(std::optional<FolderFailure::Kind>)

namespace {

// Root passes every permission check, and the tests run as root; while this
// lives, the calling thread does not, so a folder without write permission
// refuses it too. Without those rights to begin with, nothing changes.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        // A constructor has no result to hand back, and going on with root's rights would make the
        // permission row meaningless, so a failure ends the whole run.
        if (::syscall(SYS_capget, &header, saved) != 0)
            qFatal("capget failed");
        // The change goes into a copy, because the destructor needs the saved sets as they were.
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        // Both capabilities have numbers below 32, so their bits lie in the first of the two
        // structs. Only the effective set is cut; the permitted set stays, and that is what lets
        // the destructor raise the rights again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (::syscall(SYS_capset, &header, reduced) != 0)
            qFatal("capset failed");
    }
    ~WithoutPermissionOverride() { ::syscall(SYS_capset, &header, saved); }
    // A copy would put the saved rights back a second time, at the end of its own life.
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    // Process id 0 stands for the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface spreads 64 capability bits over two structs, so the kernel fills
    // two elements here.
    __user_cap_data_struct saved[2]{};
};

// Qt also reports flags for what the current user may do. The mask drops them, so a mode compares
// equal to the constants below whoever runs the test.
QFileDevice::Permissions mode_of(const QString& path) {
    return QFile::permissions(path) &
           (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Mode 0700.
const QFileDevice::Permissions OWNER_ONLY =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Mode 0755.
const QFileDevice::Permissions OPEN_TO_ALL = OWNER_ONLY | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther;

} // namespace

// The menu's folder: which one the environment names, and making it.
class TestMenuFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folder_from_environment_data();
    void folder_from_environment();
    void making_the_folder_data();
    void making_the_folder();
    void never_a_new_folder_in_the_root_data();
    void never_a_new_folder_in_the_root();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString in_root;
};

void TestMenuFolder::init() {
    // Replacing the pointer destroys the previous row's QTemporaryDir, which removes its folder
    // from the disk.
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // The random part keeps the name from meeting an entry already in the root, which matters
    // because cleanup() removes it with all it contains.
    in_root = u"/pensumo-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A folder made in the root by mistake goes again.
void TestMenuFolder::cleanup() {
    QDir(in_root).removeRecursively();
}

void TestMenuFolder::folder_from_environment_data() {
    // Whole "NAME=value" strings, so a row can tell a variable that is not set (no entry) from one
    // that is empty ("HOME=").
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("menu_folder");
    QTest::addColumn<std::optional<MenuFolder::Missing>>("missing");
    // An empty optional: nothing is missing and the path counts.
    const std::optional<MenuFolder::Missing> found;

    QTest::newRow("XDG_DATA_HOME") << QStringList{u"XDG_DATA_HOME=/daten"_s, u"HOME=/home/anna"_s}
                                   << "/daten/pensumo" << found;
    // Paths are compared as text, so a doubled slash before "pensumo" would fail here.
    QTest::newRow("with a slash at its end")
        << QStringList{u"XDG_DATA_HOME=/daten/"_s, u"HOME=/home/anna"_s} << "/daten/pensumo"
        << found;
    QTest::newRow("XDG_DATA_HOME without HOME")
        << QStringList{u"XDG_DATA_HOME=/daten"_s} << "/daten/pensumo" << found;
    QTest::newRow("only HOME") << QStringList{u"HOME=/home/anna"_s}
                               << "/home/anna/.local/share/pensumo" << found;
    QTest::newRow("empty XDG_DATA_HOME") << QStringList{u"XDG_DATA_HOME="_s, u"HOME=/home/anna"_s}
                                         << "/home/anna/.local/share/pensumo" << found;
    QTest::newRow("relative XDG_DATA_HOME is ignored, as the XDG base directory rules say")
        << QStringList{u"XDG_DATA_HOME=daten"_s, u"HOME=/home/anna"_s}
        << "/home/anna/.local/share/pensumo" << found;
    QTest::newRow("HOME of the root: the folder's place, which making it refuses")
        << QStringList{u"HOME=/"_s} << "/.local/share/pensumo" << found;
    QTest::newRow("neither") << QStringList() << ""
                             << std::optional(MenuFolder::Missing::HomeUnset);
    QTest::newRow("empty HOME is no folder, not the root")
        << QStringList{u"HOME="_s} << "" << std::optional(MenuFolder::Missing::HomeEmpty);
    QTest::newRow("relative HOME would depend on where the menu starts")
        << QStringList{u"HOME=anna"_s} << "" << std::optional(MenuFolder::Missing::HomeRelative);
    // The relative value is dropped first, and what is then reported is the missing HOME, not the
    // bad XDG_DATA_HOME.
    QTest::newRow("relative XDG_DATA_HOME and no HOME")
        << QStringList{u"XDG_DATA_HOME=daten"_s} << ""
        << std::optional(MenuFolder::Missing::HomeUnset);
}

void TestMenuFolder::folder_from_environment() {
    QFETCH(QStringList, variables);
    QFETCH(QString, menu_folder);
    QFETCH(std::optional<MenuFolder::Missing>, missing);
    std::optional<QByteArray> home;
    std::optional<QByteArray> data_home;
    // "XDG_DATA_HOME=" does not begin with "HOME=", so the prefix test tells the two apart. The
    // section from field 1 on is all that follows the first equals sign: "HOME=" gives a set but
    // empty value.
    for (const QString& variable : variables)
        (variable.startsWith(u"HOME="_s) ? home : data_home) = variable.section(u'=', 1).toUtf8();

    // The leading colons are needed, since the fetched column menu_folder hides the function's
    // name. An unset variable goes in as a null pointer, an empty one as a pointer to an empty
    // string.
    const MenuFolder found = ::menu_folder(home ? home->constData() : nullptr,
                                           data_home ? data_home->constData() : nullptr);
    QCOMPARE(QString::fromStdString(found.path.native()), menu_folder);
    QCOMPARE(found.missing, missing);
}

namespace {
// What stands at "daten", or at "daten/pensumo" in it, before the folder is asked for.
enum class Before {
    Nothing,
    Folder,
    OpenFolder,
    DataHomeIsFile,
    FolderIsFile,
    ReadOnlyDataHome,
    OtherUsersDataHome,
};

// The account need not exist: chown takes the bare number, and the row below then expects that
// number in place of a name.
constexpr uid_t NOBODY = 65534;
} // namespace
Q_DECLARE_METATYPE(Before)

void TestMenuFolder::making_the_folder_data() {
    QTest::addColumn<Before>("before");
    // Below the test's folder; empty when the folder is made.
    QTest::addColumn<QString>("failed_at");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a fresh home: the folders above too") << Before::Nothing << ""
                                                         << "";
    QTest::newRow("there already") << Before::Folder << ""
                                   << "";
    QTest::newRow("there already, with a mode of its own") << Before::OpenFolder << ""
                                                           << "";
    // The path reported is the one in the way, here the folder above and not the menu's own.
    QTest::newRow("XDG_DATA_HOME is a file")
        << Before::DataHomeIsFile << "daten" << qt_error_string(ENOTDIR);
    QTest::newRow("a file by the folder's name")
        << Before::FolderIsFile << "daten/pensumo" << qt_error_string(ENOTDIR);
    // "daten" itself can be entered; it is making "pensumo" in it that is refused, so that is the
    // path named.
    QTest::newRow("XDG_DATA_HOME not writable")
        << Before::ReadOnlyDataHome << "daten/pensumo" << qt_error_string(EACCES);
    // As sudo -E passes HOME on: what root made there would bar its owner.
    const passwd* nobody = ::getpwuid(NOBODY);
    QTest::newRow("root in another user's folder")
        << Before::OtherUsersDataHome << "daten/pensumo"
        << (nobody ? QString::fromUtf8(nobody->pw_name) : QString::number(NOBODY));
}

void TestMenuFolder::making_the_folder() {
    QFETCH(Before, before);
    QFETCH(QString, failed_at);
    QFETCH(QString, reason);
    const QString data_home = folder->filePath(u"daten"_s);
    const QString menu = data_home + u"/pensumo"_s;
    if (before == Before::DataHomeIsFile)
        write_file(data_home, "kein Ordner");
    // With Nothing, "daten" stays absent too, so both levels have to be made.
    if (before != Before::Nothing && before != Before::DataHomeIsFile)
        QVERIFY(QDir().mkpath(data_home));
    if (before == Before::Folder || before == Before::OpenFolder)
        QVERIFY(QDir().mkdir(menu, before == Before::Folder ? OWNER_ONLY : OPEN_TO_ALL));
    if (before == Before::FolderIsFile)
        write_file(menu, "kein Ordner");
    if (before == Before::ReadOnlyDataHome)
        QVERIFY(QFile::setPermissions(data_home, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Giving a folder away takes root's rights, so an ordinary user's run skips this row. The
    // chown is tried for this row alone.
    if (before == Before::OtherUsersDataHome && ::chown(qPrintable(data_home), NOBODY, NOBODY) != 0)
        QSKIP("another user's folder needs root to make");
    // Read back from the disk, because the umask may have narrowed what mkdir was asked for. A
    // menu folder that is not there yet has no bits, and that row does not use the value.
    const QFileDevice::Permissions mode_before = mode_of(menu);

    std::optional<FolderFailure> failure;
    {
        // The block ends this object's life right after the call, so the checks below run with the
        // full rights again.
        WithoutPermissionOverride as_a_person;
        failure = make_menu_folder((folder->path() + u"/daten/pensumo"_s).toStdString());
    }
    if (failed_at.isEmpty()) {
        QVERIFY2(!failure, qPrintable(failure->reason));
        QVERIFY(QFileInfo(menu).isDir());
        // A new folder is the owner's alone; one already there keeps its mode, even 0755.
        QCOMPARE(mode_of(menu), before == Before::Nothing ? OWNER_ONLY : mode_before);
        return;
    }
    QVERIFY(failure);
    QCOMPARE(failure->kind, before == Before::OtherUsersDataHome
                                ? FolderFailure::Kind::InOtherUsersFolder
                                : FolderFailure::Kind::NotMade);
    // A refusal leaves nothing behind at the menu's place, except the file that the row itself put
    // there.
    QVERIFY(!QFileInfo::exists(menu) || before == Before::FolderIsFile);
    QCOMPARE(QString::fromStdString(failure->path.native()), folder->filePath(failed_at));
    QCOMPARE(failure->reason, reason);
}

void TestMenuFolder::never_a_new_folder_in_the_root_data() {
    // Below the test's folder, or "ROOT" for a new name in the root.
    QTest::addColumn<QString>("menu_folder");
    // The topmost folder that would be new in the root, not the whole path asked for.
    QTest::addColumn<QString>("refused");
    QTest::newRow("a home that does not exist") << "ROOT/.local/share/pensumo"
                                                << "ROOT";
    QTest::newRow("directly in the root, as XDG_DATA_HOME=/ would have it") << "ROOT"
                                                                            << "ROOT";
    // The link is followed to see that it leads to the root, yet the path reported keeps the
    // link's spelling.
    QTest::newRow("through a link to the root") << "root/ROOT/pensumo"
                                                << "root/ROOT";
}

void TestMenuFolder::never_a_new_folder_in_the_root() {
    QFETCH(QString, menu_folder);
    QFETCH(QString, refused);
    QVERIFY(QFile::link(u"/"_s, folder->filePath(u"root"_s)));
    // The name in the root is put in without its slash. "ROOT/.local" then begins with it and
    // becomes an absolute path, while "root/ROOT/pensumo" begins with the link's name and goes
    // below the test's folder. The replacement heeds case, so "root" stays.
    const auto place = [this](QString name) {
        name.replace(u"ROOT"_s, in_root.mid(1));
        return name.startsWith(in_root.mid(1)) ? u'/' + name : folder->filePath(name);
    };
    // Comparing the whole listing catches a new entry under any name, not just the expected one.
    const QStringList root_before = folder_entries(u"/"_s);

    // Root's rights are kept here on purpose of the check: run as root, a refusal cannot come from
    // missing write permission.
    const std::optional<FolderFailure> failure = make_menu_folder(place(menu_folder).toStdString());
    QCOMPARE(folder_entries(u"/"_s), root_before);
    QVERIFY(failure);
    QCOMPARE(failure->kind, FolderFailure::Kind::AtRoot);
    QCOMPARE(QString::fromStdString(failure->path.native()), place(refused));
}

QTEST_GUILESS_MAIN(TestMenuFolder)
#include "test_menu_folder.moc"
