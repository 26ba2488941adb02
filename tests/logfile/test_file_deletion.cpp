// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile/file_deletion.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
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
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

QString system_reason(std::errc error) {
    return QString::fromLocal8Bit(std::make_error_code(error).message());
}

} // namespace

class TestFileDeletion : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void delete_if_present_handles_each_kind_data();
    void delete_if_present_handles_each_kind();
    void immutable_picture_is_reported_and_others_go();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString locked_file;
};

void TestFileDeletion::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestFileDeletion::cleanup() {
    if (!locked_file.isEmpty())
        set_immutable(locked_file, false);
    locked_file.clear();
    folder.reset();
}

void TestFileDeletion::delete_if_present_handles_each_kind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("name_remains");
    QTest::newRow("nothing there") << u"none"_s << QString() << false;
    QTest::newRow("file") << u"file"_s << QString() << false;
    QTest::newRow("link to a file") << u"link"_s << QString() << false;
    QTest::newRow("dangling link") << u"dangling"_s << QString() << false;
    QTest::newRow("folder with content")
        << u"folder"_s << system_reason(std::errc::is_a_directory) << true;
}

void TestFileDeletion::delete_if_present_handles_each_kind() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(bool, name_remains);

    const QString name = folder->filePath(u"tasks_log.tmp"_s);
    const QString target = folder->filePath(u"ziel.txt"_s);
    write_file(target, "Inhalt");
    if (kind == u"file")
        write_file(name, "Inhalt");
    else if (kind == u"link")
        QVERIFY(QFile::link(target, name));
    else if (kind == u"dangling")
        QVERIFY(QFile::link(folder->filePath(u"fehlt"_s), name));
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(name + u"/innen"_s));

    QCOMPARE(delete_if_present(name).value_or(QString()), reason);
    QCOMPARE(QFileInfo(name).exists() || QFileInfo(name).isSymLink(), name_remains);
    QVERIFY(QFileInfo(target).isFile());
}

void TestFileDeletion::immutable_picture_is_reported_and_others_go() {
    const QString pictures = folder->filePath(u"task_images"_s);
    QVERIFY(QDir().mkpath(pictures));
    write_file(pictures + u"/frei.png"_s, "Inhalt");
    const QString locked = pictures + u"/gesperrt.png"_s;
    write_file(locked, "Inhalt");
    if (!set_immutable(locked, true))
        QSKIP("this file system or these rights have no immutable files");
    locked_file = locked;

    const PictureDeletion result = delete_picture_files(pictures);

    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures.at(0).path, locked);
    QCOMPARE(result.failures.at(0).reason, system_reason(std::errc::operation_not_permitted));
    QVERIFY(!result.listing_error);
    QCOMPARE(QDir(pictures).entryList(QDir::Files), QStringList{u"gesperrt.png"_s});
}

QTEST_GUILESS_MAIN(TestFileDeletion)
#include "test_file_deletion.moc"
