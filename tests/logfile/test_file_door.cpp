// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults.h"
#include "logfile/file_door.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t NOBODY = 65534;

enum class Standing { Nothing, File, LinkToFile, DanglingLink, Folder, Pipe };

// What `name` in the current folder is made to be; a link leads to
// "target", which holds "kept".
void lay(Standing standing, const char* name) {
    switch (standing) {
    case Standing::Nothing:
        return;
    case Standing::File:
        write_file(QString::fromUtf8(name), "old\n");
        return;
    case Standing::LinkToFile:
        write_file(u"target"_s, "kept\n");
        QCOMPARE(::symlink("target", name), 0);
        return;
    case Standing::DanglingLink:
        QCOMPARE(::symlink("nowhere", name), 0);
        return;
    case Standing::Folder:
        QVERIFY(QDir().mkdir(QString::fromUtf8(name)));
        return;
    case Standing::Pipe:
        QCOMPARE(::mkfifo(name, 0600), 0);
        return;
    }
}

Fault own_file_linked(const char* name) {
    Fault fault = Fault::of(Fault::Kind::OwnFileLinked);
    fault.name = QString::fromUtf8(name);
    fault.found = Fault::Found::Link;
    return fault;
}

mode_t permissions_of(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

struct stat folder_status(uid_t owner, gid_t group, mode_t mode) {
    struct stat status {};
    status.st_uid = owner;
    status.st_gid = group;
    status.st_mode = S_IFDIR | mode;
    return status;
}

} // namespace

Q_DECLARE_METATYPE(Standing)

// The door of every file the programs write, on a real file system, each
// test in a fresh current folder.
class TestFileDoor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void only_the_owner_writes_data();
    void only_the_owner_writes();
    void whole_file_never_through_a_link_data();
    void whole_file_never_through_a_link();
    void new_file_never_replaces_data();
    void new_file_never_replaces();
    void small_file_read_or_refused_data();
    void small_file_read_or_refused();
    void temporary_place_safe_from_other_users_data();
    void temporary_place_safe_from_other_users();
    void private_folder_held_by_its_descriptor();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString previous;
};

void TestFileDoor::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
}

void TestFileDoor::cleanup() {
    QDir::setCurrent(previous);
    folder.reset();
}

void TestFileDoor::only_the_owner_writes_data() {
    if (::geteuid() != 0)
        QSKIP("the groups of the rows are root's and nobody's");
    QTest::addColumn<uid_t>("owner");
    QTest::addColumn<gid_t>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("trusted");
    // Root's own group has no other member; nobody's has nobody.
    const passwd* nobody = ::getpwuid(NOBODY);
    QVERIFY(nobody);
    QTest::newRow("own, private") << uid_t(0) << gid_t(0) << 0700 << true;
    QTest::newRow("own, readable by all") << uid_t(0) << gid_t(0) << 0755 << true;
    QTest::newRow("another user's") << NOBODY << gid_t(0) << 0700 << false;
    QTest::newRow("own, writable by all") << uid_t(0) << gid_t(0) << 0777 << false;
    QTest::newRow("own, sticky and writable by all") << uid_t(0) << gid_t(0) << 01777 << false;
    QTest::newRow("own, writable by its own private group") << uid_t(0) << gid_t(0) << 0770 << true;
    QTest::newRow("own, writable by a group with another member")
        << uid_t(0) << gid_t(nobody->pw_gid) << 0770 << false;
}

void TestFileDoor::only_the_owner_writes() {
    QFETCH(uid_t, owner);
    QFETCH(gid_t, group);
    QFETCH(int, mode);
    QFETCH(bool, trusted);
    QCOMPARE(only_owner_writes(folder_status(owner, group, mode_t(mode))), trusted);
}

void TestFileDoor::whole_file_never_through_a_link_data() {
    QTest::addColumn<Standing>("standing");
    QTest::addColumn<std::optional<Fault>>("error");
    QTest::newRow("nothing there") << Standing::Nothing << std::optional<Fault>();
    QTest::newRow("an older version") << Standing::File << std::optional<Fault>();
    QTest::newRow("a link to a document")
        << Standing::LinkToFile << std::optional(own_file_linked("record"));
    QTest::newRow("a dangling link")
        << Standing::DanglingLink << std::optional(own_file_linked("record"));
    QTest::newRow("a folder")
        << Standing::Folder << std::optional(not_a_file(u"record"_s, Fault::Found::Folder));
    QTest::newRow("a named pipe")
        << Standing::Pipe << std::optional(not_a_file(u"record"_s, Fault::Found::Pipe));
}

// Replaced whole where it is a file of its own, refused untouched otherwise,
// and no new file left beside it either way.
void TestFileDoor::whole_file_never_through_a_link() {
    QFETCH(Standing, standing);
    QFETCH(std::optional<Fault>, error);
    lay(standing, "record");
    const QStringList before = folder_entries();
    const HeldFolder here(".");
    QCOMPARE(write_whole_file(here, "record", "new\n", 0600), error);
    if (!error) {
        QCOMPARE(file_bytes(u"record"_s), QByteArray("new\n"));
        QCOMPARE(folder_entries(), QStringList{u"record"_s});
        return;
    }
    QCOMPARE(folder_entries(), before);
    if (standing == Standing::LinkToFile)
        QCOMPARE(file_bytes(u"target"_s), QByteArray("kept\n"));
}

void TestFileDoor::new_file_never_replaces_data() {
    QTest::addColumn<Standing>("standing");
    QTest::addColumn<int>("names");
    QTest::addColumn<QString>("name");
    QTest::newRow("the first name free") << Standing::Nothing << 3 << u"copy-1"_s;
    QTest::newRow("a copy under the first name") << Standing::File << 3 << u"copy-2"_s;
    QTest::newRow("a link under the first name") << Standing::LinkToFile << 3 << u"copy-2"_s;
    QTest::newRow("a pipe under the first name") << Standing::Pipe << 3 << u"copy-2"_s;
    QTest::newRow("every name taken") << Standing::File << 1 << QString();
}

void TestFileDoor::new_file_never_replaces() {
    QFETCH(Standing, standing);
    QFETCH(int, names);
    QFETCH(QString, name);
    lay(standing, "copy-1");
    const QStringList before = folder_entries();
    const HeldFolder here(".");
    const WrittenCopy copy = write_new_file(
        here,
        [names](int number) {
            return number <= names ? std::optional("copy-" + std::to_string(number))
                                   : std::nullopt;
        },
        "version\n", 0600);
    QCOMPARE(QString::fromStdString(copy.name), name);
    if (name.isEmpty()) {
        QCOMPARE(copy.error, std::optional(Fault::of(Fault::Kind::NoFreeBackupName)));
        QCOMPARE(folder_entries(), before);
        return;
    }
    QCOMPARE(copy.error, std::nullopt);
    QCOMPARE(file_bytes(name), QByteArray("version\n"));
    QStringList after = before;
    after << name;
    after.sort();
    QCOMPARE(folder_entries(), after);
    if (standing == Standing::LinkToFile)
        QCOMPARE(file_bytes(u"target"_s), QByteArray("kept\n"));
    if (standing == Standing::File)
        QCOMPARE(file_bytes(u"copy-1"_s), QByteArray("old\n"));
}

void TestFileDoor::small_file_read_or_refused_data() {
    QTest::addColumn<Standing>("standing");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<Fault>>("error");
    Fault too_large = Fault::of(Fault::Kind::TooLarge);
    too_large.name = u"record"_s;
    too_large.number = 3LL << 30;
    QTest::newRow("a file") << Standing::File << qint64(0) << QByteArray("old\n")
                            << std::optional<Fault>();
    QTest::newRow("nothing there") << Standing::Nothing << qint64(0) << QByteArray()
                                   << std::optional<Fault>();
    QTest::newRow("a link to a document") << Standing::LinkToFile << qint64(0) << QByteArray()
                                          << std::optional(own_file_linked("record"));
    QTest::newRow("a named pipe, which nobody writes")
        << Standing::Pipe << qint64(0) << QByteArray()
        << std::optional(not_a_file(u"record"_s, Fault::Found::Pipe));
    QTest::newRow("a folder") << Standing::Folder << qint64(0) << QByteArray()
                              << std::optional(not_a_file(u"record"_s, Fault::Found::Folder));
    QTest::newRow("3 GB, sparse") << Standing::File << (3LL << 30) << QByteArray()
                                  << std::optional(too_large);
    too_large.number = 1025;
    QTest::newRow("a byte over the limit") << Standing::File << qint64(1025) << QByteArray()
                                           << std::optional(too_large);
}

// Told by its size, a sparse file of gigabytes is never read, nor a pipe
// waited for.
void TestFileDoor::small_file_read_or_refused() {
    QFETCH(Standing, standing);
    QFETCH(qint64, size);
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<Fault>, error);
    lay(standing, "record");
    if (size > 0)
        QCOMPARE(::truncate("record", size), 0);
    const SmallFile read = read_small_file(HeldFolder("."), "record", 1024);
    QCOMPARE(read.error, error);
    QCOMPARE(read.bytes, bytes);
    QCOMPARE(read.exists, standing != Standing::Nothing);
}

void TestFileDoor::temporary_place_safe_from_other_users_data() {
    if (::geteuid() != 0)
        QSKIP("another user's folder is made as root");
    QTest::addColumn<uid_t>("owner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<uid_t>("parent_owner");
    QTest::addColumn<bool>("safe");
    QTest::newRow("own, private") << uid_t(0) << 0700 << uid_t(0) << true;
    QTest::newRow("own, sticky and writable by all") << uid_t(0) << 01777 << uid_t(0) << true;
    QTest::newRow("own, writable by all") << uid_t(0) << 0777 << uid_t(0) << false;
    QTest::newRow("another user's, as su keeps TMPDIR") << NOBODY << 0700 << uid_t(0) << false;
    QTest::newRow("own, in another user's folder") << uid_t(0) << 0700 << NOBODY << false;
}

// A folder whose name another user can change on the way to it is no place
// for a file a program opens by name; /tmp, root's and sticky, is.
void TestFileDoor::temporary_place_safe_from_other_users() {
    QFETCH(uid_t, owner);
    QFETCH(int, mode);
    QFETCH(uid_t, parent_owner);
    QFETCH(bool, safe);
    QVERIFY(QDir().mkpath(u"parent/place"_s));
    QCOMPARE(::chown("parent", parent_owner, 0), 0);
    QCOMPARE(::chown("parent/place", owner, 0), 0);
    QCOMPARE(::chmod("parent/place", mode_t(mode)), 0);
    const std::filesystem::path place = std::filesystem::current_path() / "parent/place";
    QCOMPARE(safe_from_other_users(place), safe);
    QVERIFY(safe_from_other_users("/tmp"));
    // The first place that passes is taken.
    qputenv("TMPDIR", place.c_str());
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(temporary_place(), std::optional(safe ? place : std::filesystem::path("/tmp")));
    qunsetenv("TMPDIR");
}

// Renamed away and replaced by a link to another folder meanwhile, as
// another user who may write its parent could: what is made through it
// still goes into it, and it is emptied all the same.
void TestFileDoor::private_folder_held_by_its_descriptor() {
    QVERIFY(QDir().mkdir(u"victim"_s));
    const HeldFolder here(".");
    {
        const PrivateFolder own(here, ".output.");
        QCOMPARE(own.error(), 0);
        QCOMPARE(permissions_of(QString::fromStdString(own.name())), mode_t(0700));
        QCOMPARE(::rename(own.name().c_str(), "away"), 0);
        QCOMPARE(::symlink("victim", own.name().c_str()), 0);
        write_file(QString::fromStdString((own.held().through_descriptor() / "library.tmp").native()),
                   "part\n");
        QCOMPARE(folder_entries(u"away"_s), QStringList{u"library.tmp"_s});
    }
    QCOMPARE(folder_entries(u"victim"_s), QStringList());
    QCOMPARE(folder_entries(u"away"_s), QStringList());
}

QTEST_GUILESS_MAIN(TestFileDoor)
#include "test_file_door.moc"
