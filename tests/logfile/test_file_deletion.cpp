// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults.h"
#include "logfile/file_deletion.h"
#include "test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Sets or clears the immutable attribute, which stops even root from
// deleting. Needs a file system that has it and the right to change it.
bool set_immutable(const QString& path, bool immutable) {
    // Reading rights are enough to open the file, as the attribute is changed through ioctl and
    // not by writing.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags are read first and only this one bit is changed, so the file's other
        // attributes stay.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

// The expected reason of a refused deletion, built from the standard error code so that rows can
// compare whole faults.
Fault system_fault(std::errc error) {
    return Fault::system(std::make_error_code(error));
}

// What stands under the log's name.
enum class Kind { Nothing, File, Link, DanglingLink, Folder };

// What stands in the picture folder beside an ordinary picture, or what the
// picture folder itself is.
enum class Entry {
    File,
    LinkToFile,
    LinkToFolder,
    DanglingLink,
    Folder,
    RefusedFile,
    // Not an entry inside the folder: the test itself makes the folder's name a link.
    PictureFolderIsLink
};

// Every file under `root` with its bytes.
QMap<QString, QByteArray> files_under(const QString& root) {
    // The iterator does not follow links to folders, so files behind them are not listed. The map
    // is sorted by path, so two snapshots compare equal exactly when names and bytes agree.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, file_bytes(path));
    }
    return files;
}

// Puts `entry` at `path`; links lead into `outside`.
void add_entry(Entry entry, const QString& path, const QString& outside) {
    switch (entry) {
    case Entry::File:
        write_file(path, "Bild");
        break;
    case Entry::LinkToFile:
        QVERIFY(QFile::link(outside + u"/datei.txt"_s, path));
        break;
    case Entry::LinkToFolder:
        QVERIFY(QFile::link(outside + u"/ordner"_s, path));
        break;
    // Nothing creates "fehlt.png", so the link leads nowhere.
    case Entry::DanglingLink:
        QVERIFY(QFile::link(outside + u"/fehlt.png"_s, path));
        break;
    case Entry::Folder:
        QVERIFY(QDir().mkpath(path));
        write_file(path + u"/drin.png"_s, "im Unterordner");
        break;
    case Entry::RefusedFile:
        write_file(path, "Bild");
        // Refused even for root, as an immutable file would be.
        FileRemover::set_remove([](int in_folder, const std::filesystem::path& name) {
            // Only this name is refused. Other files must really go, since the row shows that one
            // failure does not stop the rest.
            if (name == "eintrag")
                return std::make_error_code(std::errc::operation_not_permitted);
            // The name is relative to the open folder, and the flag 0 removes files but not
            // folders. errno becomes the error code, as callers expect one and not a return value.
            return ::unlinkat(in_folder, name.c_str(), 0) == 0
                       ? std::error_code()
                       : std::error_code(errno, std::generic_category());
        });
        break;
    case Entry::PictureFolderIsLink:
        break;
    }
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Entry)

class TestFileDeletion : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void delete_if_present_handles_each_kind_data();
    void delete_if_present_handles_each_kind();
    void picture_deletion_stays_inside_its_folder_data();
    void picture_deletion_stays_inside_its_folder();
    void immutable_picture_is_reported_and_others_go();

private:
    std::unique_ptr<QTemporaryDir> folder;
    // The file whose immutable attribute cleanup() still has to clear; empty if there is none.
    QString locked_file;
};

void TestFileDeletion::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestFileDeletion::cleanup() {
    FileRemover::reset_remove();
    if (!locked_file.isEmpty())
        set_immutable(locked_file, false);
    locked_file.clear();
    folder.reset();
}

void TestFileDeletion::delete_if_present_handles_each_kind_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<std::optional<Fault>>("reason");
    QTest::addColumn<bool>("name_remains");
    const std::optional<Fault> none;
    // A missing file counts as deleted, so no fault is expected.
    QTest::newRow("nothing there") << Kind::Nothing << none << false;
    QTest::newRow("file") << Kind::File << none << false;
    QTest::newRow("link to a file") << Kind::Link << none << false;
    QTest::newRow("dangling link") << Kind::DanglingLink << none << false;
    // The folder is refused with the system's own reason and stays under its name.
    QTest::newRow("folder with content")
        << Kind::Folder << std::optional(system_fault(std::errc::is_a_directory)) << true;
}

void TestFileDeletion::delete_if_present_handles_each_kind() {
    QFETCH(Kind, kind);
    QFETCH(std::optional<Fault>, reason);
    QFETCH(bool, name_remains);

    const QString name = folder->filePath(u"tasks_log.tmp"_s);
    const QString target = folder->filePath(u"ziel.txt"_s);
    // Present in every row, so that deleting a link can be told from deleting what it leads to.
    write_file(target, "Inhalt");
    if (kind == Kind::File)
        write_file(name, "Inhalt");
    else if (kind == Kind::Link)
        QVERIFY(QFile::link(target, name));
    else if (kind == Kind::DanglingLink)
        QVERIFY(QFile::link(folder->filePath(u"fehlt"_s), name));
    else if (kind == Kind::Folder)
        QVERIFY(QDir().mkpath(name + u"/innen"_s));

    QCOMPARE(delete_if_present(name), reason);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to notice
    // that the name is still there.
    QCOMPARE(QFileInfo(name).exists() || QFileInfo(name).isSymLink(), name_remains);
    QVERIFY(QFileInfo(target).isFile());
}

// `left` is what the picture folder holds afterwards, `failed` the names reported as not deleted,
// and `listed` whether the folder was read at all.
void TestFileDeletion::picture_deletion_stays_inside_its_folder_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<bool>("listed");
    const QStringList none;
    const QStringList entry{u"eintrag"_s};
    QTest::newRow("file") << Entry::File << none << none << true;
    QTest::newRow("link to a file: the link goes, its target stays")
        << Entry::LinkToFile << none << none << true;
    // Links to folders and dangling links are passed over: they stay, but are not counted as
    // failures.
    QTest::newRow("link to a folder") << Entry::LinkToFolder << entry << none << true;
    QTest::newRow("dangling link") << Entry::DanglingLink << entry << none << true;
    QTest::newRow("sub-folder with a picture") << Entry::Folder << entry << none << true;
    QTest::newRow("file that cannot be deleted does not stop the others")
        << Entry::RefusedFile << entry << entry << true;
    // The names left are those of the outside folder, seen through the link. "bild.png" is among
    // them because the test writes it through the link too.
    QTest::newRow("picture folder is a link to another folder")
        << Entry::PictureFolderIsLink << QStringList{u"bild.png"_s, u"datei.txt"_s, u"ordner"_s}
        << none << false;
}

// Only the picture folder's own files go; whatever a link or sub-folder leads
// to stays, as does everything when the folder itself is a link.
void TestFileDeletion::picture_deletion_stays_inside_its_folder() {
    QFETCH(Entry, entry);
    QFETCH(QStringList, left);
    QFETCH(QStringList, failed);
    QFETCH(bool, listed);
    const QString outside = folder->filePath(u"draussen"_s);
    QVERIFY(QDir().mkpath(outside + u"/ordner"_s));
    write_file(outside + u"/datei.txt"_s, "Ziel");
    write_file(outside + u"/ordner/drin.png"_s, "im verknüpften Ordner");
    const QString pictures = folder->filePath(u"task_images"_s);
    if (entry == Entry::PictureFolderIsLink) {
        QVERIFY(QFile::link(outside, pictures));
        write_file(pictures + u"/bild.png"_s, "Bild");
    } else {
        QVERIFY(QDir().mkpath(pictures));
        write_file(pictures + u"/bild.png"_s, "Bild");
        add_entry(entry, pictures + u"/eintrag"_s, outside);
    }
    // Taken after the last file is written, since in the linked case "bild.png" lies outside as
    // well.
    const QMap<QString, QByteArray> outside_before = files_under(outside);

    const PictureDeletion result = delete_picture_files(pictures);

    // The error is looked into only where one is expected, as the optional is empty in the other
    // rows.
    QCOMPARE(bool(result.listing_error), !listed);
    if (!listed) {
        QCOMPARE(result.listing_error->kind, Fault::Kind::LinkedFolder);
        QCOMPARE(result.listing_error->name, pictures);
    }
    // Only file names are compared, because the temporary folder's path differs from run to run.
    QStringList failed_names;
    for (const FailedDeletion& failure : result.failures)
        failed_names << QFileInfo(failure.path).fileName();
    QCOMPARE(failed_names, failed);
    QCOMPARE(result.sync_error, std::nullopt);
    QCOMPARE(folder_entries(pictures), left);
    QCOMPARE(files_under(outside), outside_before);
    if (entry == Entry::Folder)
        QCOMPARE(file_bytes(pictures + u"/eintrag/drin.png"_s), "im Unterordner");
}

void TestFileDeletion::immutable_picture_is_reported_and_others_go() {
    const QString pictures = folder->filePath(u"task_images"_s);
    QVERIFY(QDir().mkpath(pictures));
    write_file(pictures + u"/frei.png"_s, "Inhalt");
    const QString locked = pictures + u"/gesperrt.png"_s;
    write_file(locked, "Inhalt");
    // A skip here leaves `locked_file` empty, so cleanup() has nothing to undo.
    if (!set_immutable(locked, true))
        QSKIP("this file system or these rights have no immutable files");
    // Set before the first check, so that the attribute is cleared even if a check fails and ends
    // the test.
    locked_file = locked;

    const PictureDeletion result = delete_picture_files(pictures);

    // A wrong count ends the test here, before at(0) could reach into an empty list.
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures.at(0).path, locked);
    QCOMPARE(result.failures.at(0).reason, system_fault(std::errc::operation_not_permitted));
    QVERIFY(!result.listing_error);
    // "frei.png" is gone, so the refused file did not keep the other from being deleted.
    QCOMPARE(QDir(pictures).entryList(QDir::Files), QStringList{u"gesperrt.png"_s});
}

QTEST_GUILESS_MAIN(TestFileDeletion)
#include "test_file_deletion.moc"
