// SPDX-License-Identifier: GPL-3.0-or-later
// Folders and files as a careful adversary would lay them out: links that
// lead out of the working folder, devices, pipes, huge files. Whatever the
// window does, nothing outside its folder may change, nothing may hang, and
// every refusal reaches the person in a dialog.
#include "faults.h"
#include "test_files.h"
#include "window/texts.h"
#include "window/window_fixture.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray STOPPED_LINE =
    "2026-12-13|08:00:00|08:30:00|0:30:00|Größe ändern|No Image|Stopped\n";
const QByteArray STARTED_LINE = "2026-12-14|09:15:02|||Angebot|No Image|Running\n";

// What lies under `root`, byte for byte: each name's kind and, for files,
// links and devices, what they hold or point to. Links are not followed.
QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> result;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        QByteArray description = QByteArray::number(status.st_mode, 8) + ' ';
        if (S_ISREG(status.st_mode))
            description += file_bytes(path);
        else if (S_ISLNK(status.st_mode))
            description += QFile::encodeName(QFile::symLinkTarget(path));
        else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            description += QByteArray::number(quint64(status.st_rdev));
        result.insert(path.mid(root.size()), description);
    }
    return result;
}

bool make_device(const QString& path, unsigned minor) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

bool make_socket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    qstrncpy(address.sun_path, name.constData(), sizeof(address.sun_path));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

// A dialog as the person sees it: its title, and the fact it must name.
struct Box {
    QString title;
    QString fact;
};

Fault linked_folder(const QString& name) {
    Fault fault = Fault::of(Fault::Kind::LinkedFolder);
    fault.name = name;
    return fault;
}

enum class Layout {
    PicturesLinkOut,
    LogLinksToNull,
    LogLinksToZero,
    LogIsFifo,
    LogIsSocket,
    LogIsFolder,
    LogIsHuge,
    LogIsDanglingLink
};
enum class Action { Start, ClearAll };

// Links the owner of a folder lays for root, who runs Pensumo there.
enum class OwnersLink { ToRootOnlyFile, SwappedInWhileOpen, ToFileOutside };

constexpr uid_t NOBODY = 65534;
const QByteArray SECRET = "nur für root\n";

} // namespace

Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(Layout)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(OwnersLink)

class TestHostileFolders : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nothing_outside_changes_data();
    void nothing_outside_changes();
    void linked_log_is_cleared_for_real();
    void root_follows_no_link_in_another_users_folder_data();
    void root_follows_no_link_in_another_users_folder();
    void failed_save_at_close_can_keep_the_window();
    void long_pasted_text_is_kept_whole();
    void folder_name_that_is_not_utf8_works();

private:
    void prepare(Layout layout);
    void act(Action action, const QList<Box>& boxes);
    void start(const QString& text) {
        widget<QLineEdit>("input_text")->setText(text);
        QTest::keyClick(widget<QLineEdit>("input_text"), Qt::Key_Return);
    }

    // A folder beside the working folder; its content must survive every case.
    std::unique_ptr<QTemporaryDir> outside;
};

void TestHostileFolders::init() {
    enter_fresh_folder();
    outside = std::make_unique<QTemporaryDir>();
    QVERIFY(outside->isValid());
    write_file(outside->filePath(u"a.txt"_s), "Brief");
    write_file(outside->filePath(u"b.doc"_s), "Vertrag");
    QVERIFY(QDir(outside->path()).mkpath(u"sub"_s));
    write_file(outside->filePath(u"sub/c"_s), "tief");
}

void TestHostileFolders::cleanup() {
    leave_folder();
    outside.reset();
}

// Starts a task or clears all, yes to its question, and sees the dialogs
// `boxes` in their order.
void TestHostileFolders::act(Action action, const QList<Box>& boxes) {
    if (action == Action::Start) {
        start(u"Angebot"_s);
    } else {
        this->boxes->answers = {true};
        QTest::mouseClick(widget<QPushButton>("clear_button"), Qt::LeftButton);
    }
    QCOMPARE(this->boxes->shown.size(), boxes.size());
    for (qsizetype box = 0; box < boxes.size(); ++box) {
        const MessageBoxPreset::Shown& shown = this->boxes->shown.at(box);
        QCOMPARE(shown.title, boxes.at(box).title);
        QVERIFY2(shown.text.contains(boxes.at(box).fact), qPrintable(shown.text));
    }
}

void TestHostileFolders::prepare(Layout layout) {
    const QString out = outside->path() + u"/"_s;
    switch (layout) {
    case Layout::PicturesLinkOut:
        QVERIFY(QFile::link(outside->path(), u"task_images"_s));
        break;
    case Layout::LogLinksToNull:
        QVERIFY(QFile::link(out + u"null"_s, u"tasks_log.tmp"_s));
        break;
    case Layout::LogLinksToZero:
        QVERIFY(QFile::link(out + u"zero"_s, u"tasks_log.tmp"_s));
        break;
    case Layout::LogIsFifo:
        QCOMPARE(::mkfifo("tasks_log.tmp", 0600), 0);
        break;
    case Layout::LogIsSocket:
        QVERIFY(make_socket(u"tasks_log.tmp"_s));
        break;
    case Layout::LogIsFolder:
        QVERIFY(QDir().mkpath(u"tasks_log.tmp/innen"_s));
        break;
    case Layout::LogIsHuge:
        // Sparse: costs no disk, reads as 1.5 GiB of zeros.
        write_file(u"tasks_log.tmp"_s, STOPPED_LINE);
        QVERIFY(QFile::resize(u"tasks_log.tmp"_s, qint64(3) << 29));
        break;
    case Layout::LogIsDanglingLink:
        QVERIFY(QDir().mkpath(u"ablage"_s));
        QVERIFY(QFile::link(u"ablage/log.txt"_s, u"tasks_log.tmp"_s));
        break;
    }
}

void TestHostileFolders::nothing_outside_changes_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QList<Box>>("boxes");
    QTest::addColumn<QString>("status");

    const auto log_is = [](Fault::Found found) {
        return texts::fault(not_a_file(u"tasks_log.tmp"_s, found));
    };
    const Box question{u"Bestätigen"_s, texts::CONFIRM_CLEAR};
    const QString started = u"Task gestartet: Angebot"_s;
    QTest::newRow("pictures folder links out, Clear all")
        << Layout::PicturesLinkOut << Action::ClearAll
        << QList<Box>{question, {u"Fehler"_s, texts::fault(linked_folder(u"task_images"_s))}}
        << u"Einträge gelöscht, Bilder nicht alle gelöscht"_s;
    // Neither loaded nor replaced: the load's dialog and the save's.
    const auto twice = [](const QString& fact) {
        return QList<Box>{{u"Fehler"_s, fact}, {u"Fehler"_s, fact}};
    };
    QTest::newRow("log links to a device, Start") << Layout::LogLinksToNull << Action::Start
                                                  << twice(log_is(Fault::Found::Device)) << started;
    QTest::newRow("log links to the zero device, Start")
        << Layout::LogLinksToZero << Action::Start << twice(log_is(Fault::Found::Device))
        << started;
    QTest::newRow("log is a FIFO, Start")
        << Layout::LogIsFifo << Action::Start << twice(log_is(Fault::Found::Pipe)) << started;
    QTest::newRow("log is a socket, Clear all")
        << Layout::LogIsSocket << Action::ClearAll
        << QList<Box>{{u"Fehler"_s, log_is(Fault::Found::Socket)},
                      question,
                      {u"Fehler"_s, log_is(Fault::Found::Socket)}}
        << texts::LOAD_FAILED_STATUS;
    QTest::newRow("log is a folder, Clear all")
        << Layout::LogIsFolder << Action::ClearAll
        << QList<Box>{{u"Fehler"_s, log_is(Fault::Found::Folder)},
                      question,
                      {u"Fehler"_s, log_is(Fault::Found::Folder)}}
        << texts::LOAD_FAILED_STATUS;
    // Neither read nor copied: the save that would replace it is refused.
    QTest::newRow("log too large to hold, Start")
        << Layout::LogIsHuge << Action::Start
        << twice(texts::fault(fault_of(Fault::Kind::TooLarge, qint64(3) << 29))) << started;
    QTest::newRow("log is a dangling link, Start")
        << Layout::LogIsDanglingLink << Action::Start << QList<Box>() << started;
}

void TestHostileFolders::nothing_outside_changes() {
    QFETCH(Layout, layout);
    QFETCH(Action, action);
    QFETCH(QList<Box>, boxes);
    QFETCH(QString, status);
    if (layout == Layout::LogLinksToNull || layout == Layout::LogLinksToZero) {
        if (!make_device(outside->filePath(u"null"_s), 3) ||
            !make_device(outside->filePath(u"zero"_s), 5))
            QSKIP("devices need the right to call mknod (root)");
    }
    prepare(layout);
    if (QTest::currentTestFailed())
        return;
    const QMap<QString, QByteArray> outside_before = snapshot(outside->path());
    const bool log_is_special = layout != Layout::LogIsHuge && layout != Layout::LogIsDanglingLink;
    const QByteArray log_before =
        log_is_special ? snapshot(folder->path()).value(u"/tasks_log.tmp"_s) : QByteArray();

    open_window();
    act(action, boxes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(widget<QLabel>("status_label")->text(), status);
    QCOMPARE(snapshot(outside->path()), outside_before);
    if (log_is_special)
        QCOMPARE(snapshot(folder->path()).value(u"/tasks_log.tmp"_s), log_before);
    if (layout == Layout::LogIsDanglingLink)
        QCOMPARE(file_bytes(u"ablage/log.txt"_s), STARTED_LINE);
}

void TestHostileFolders::root_follows_no_link_in_another_users_folder_data() {
    QTest::addColumn<OwnersLink>("link");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QList<Box>>("boxes");
    // Root's own folder that a group with another member may write, instead
    // of another user's.
    QTest::addColumn<bool>("shared_by_group");

    const Box refused{u"Fehler"_s,
                      texts::fault(not_a_file(u"tasks_log.tmp"_s, Fault::Found::Link))};
    const Box question{u"Bestätigen"_s, texts::CONFIRM_CLEAR};
    // Not read: no copy of the file behind it for the folder's owner.
    QTest::newRow("to a file only root may read, Start")
        << OwnersLink::ToRootOnlyFile << Action::Start << QList<Box>{refused, refused} << false;
    QTest::newRow("to a path that does not exist, swapped in while the window is open, Start")
        << OwnersLink::SwappedInWhileOpen << Action::Start << QList<Box>{refused} << false;
    QTest::newRow("to a file outside, Clear all")
        << OwnersLink::ToFileOutside << Action::ClearAll << QList<Box>{refused, question, refused}
        << false;
    QTest::newRow("to a file only root may read, in root's folder nobody's group may write, Start")
        << OwnersLink::ToRootOnlyFile << Action::Start << QList<Box>{refused, refused} << true;
}

// The owner of the folder may lay any link in it; root, who may read and
// write anything, must follow none of them.
void TestHostileFolders::root_follows_no_link_in_another_users_folder() {
    QFETCH(OwnersLink, link);
    QFETCH(Action, action);
    QFETCH(QList<Box>, boxes);
    QFETCH(bool, shared_by_group);
    if (::geteuid() != 0)
        QSKIP("another user's folder needs root to make");
    const passwd* nobody = ::getpwuid(NOBODY);
    QVERIFY(nobody);
    if (shared_by_group) {
        QCOMPARE(::chown(".", 0, nobody->pw_gid), 0);
        QCOMPARE(::chmod(".", 0770), 0);
    } else {
        QCOMPARE(::chown(".", NOBODY, NOBODY), 0);
    }
    const QString secret = outside->filePath(u"geheim"_s);
    write_file(secret, SECRET);
    QVERIFY(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (link == OwnersLink::ToRootOnlyFile)
        QVERIFY(QFile::link(secret, u"tasks_log.tmp"_s));
    if (link == OwnersLink::ToFileOutside)
        QVERIFY(QFile::link(outside->filePath(u"a.txt"_s), u"tasks_log.tmp"_s));
    const QMap<QString, QByteArray> outside_before = snapshot(outside->path());

    open_window();
    if (link == OwnersLink::SwappedInWhileOpen)
        QVERIFY(QFile::link(outside->filePath(u"neu"_s), u"tasks_log.tmp"_s));
    act(action, boxes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(snapshot(outside->path()), outside_before);
    const QMap<QString, QByteArray> inside = snapshot(folder->path());
    for (auto file = inside.cbegin(); file != inside.cend(); ++file)
        QVERIFY2(!file.value().contains(SECRET), qPrintable(file.key()));
    QVERIFY(QFileInfo(u"tasks_log.tmp"_s).isSymLink());
}

void TestHostileFolders::linked_log_is_cleared_for_real() {
    QVERIFY(QDir().mkpath(u"ablage"_s));
    write_file(u"ablage/log.txt"_s, STOPPED_LINE);
    QVERIFY(QFile::link(u"ablage/log.txt"_s, u"tasks_log.tmp"_s));
    open_window();
    boxes->answers = {true};

    QTest::mouseClick(widget<QPushButton>("clear_button"), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(u"ablage/log.txt"_s));
    QVERIFY(QFileInfo(u"tasks_log.tmp"_s).isSymLink());
    QCOMPARE(widget<QLabel>("status_label")->text(), u"Alle Einträge gelöscht"_s);

    start(u"Angebot"_s);
    QCOMPARE(file_bytes(u"ablage/log.txt"_s), STARTED_LINE);
    QVERIFY(QFileInfo(u"tasks_log.tmp"_s).isSymLink());
    QCOMPARE(boxes->shown.size(), 1);
}

void TestHostileFolders::failed_save_at_close_can_keep_the_window() {
    open_window();
    start(u"Angebot"_s);
    root->show();
    // Now every save fails, as on a full disk.
    QVERIFY(QFile::remove(u"tasks_log.tmp"_s));
    QVERIFY(QDir().mkpath(u"tasks_log.tmp/innen"_s));
    boxes->shown.clear();
    boxes->answers = {false, true};

    QVERIFY(!root->close());
    QVERIFY(root->isVisible());
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).title, u"Bestätigen"_s);
    QVERIFY(boxes->shown.at(0).text.startsWith(u"Temporäre Speicherung fehlgeschlagen: "_s));
    QVERIFY(boxes->shown.at(0).text.endsWith(
        u"\n\nTrotzdem schließen? Die letzten Änderungen gehen dann verloren."_s));
    QCOMPARE(widget<QTableView>("tree")->model()->rowCount(), 1);
    QCOMPARE(logger->running_task().row(), 0);

    QVERIFY(root->close());
    QVERIFY(!root->isVisible());
}

void TestHostileFolders::long_pasted_text_is_kept_whole() {
    open_window();
    const QString text = QString(40000, u'ä');
    widget<QLineEdit>("input_text")->insert(text);
    QTest::keyClick(widget<QLineEdit>("input_text"), Qt::Key_Return);

    QCOMPARE(file_bytes(u"tasks_log.tmp"_s),
             "2026-12-14|09:15:02|||" + text.toUtf8() + "|No Image|Running\n");
}

// Qt cannot hold such a name in a QString, so nothing on the way may need the
// folder's name: every file is reached relative to it.
void TestHostileFolders::folder_name_that_is_not_utf8_works() {
    const QByteArray latin1_name = "latin\xe4";
    QCOMPARE(::mkdir(latin1_name.constData(), 0700), 0);
    QCOMPARE(::chdir(latin1_name.constData()), 0);
    open_window();
    start(u"Angebot"_s);
    QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.value(0).text));
    QCOMPARE(widget<QLabel>("status_label")->text(), u"Task gestartet: Angebot"_s);
    reopen_window();
    QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.value(0).text));
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), STARTED_LINE);
    QCOMPARE(widget<QTableView>("tree")->model()->rowCount(), 1);

    // Qt cannot list the folder to remove it, so this test clears it up.
    logger.reset();
    for (const char* name : {"tasks_log.tmp", "task_images"})
        QCOMPARE(::remove(name), 0);
    QCOMPARE(::chdir(".."), 0);
    QCOMPARE(::rmdir(latin1_name.constData()), 0);
}

QTEST_MAIN(TestHostileFolders)
#include "test_hostile_folders.moc"
