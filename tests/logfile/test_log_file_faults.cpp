// SPDX-License-Identifier: GPL-3.0-or-later
// System calls that fail on purpose, injected by libfiu's POSIX preload
// library (LD_PRELOAD=/usr/lib/fiu/fiu_posix_preload.so). They fail for root
// as well.
#include "logfile/log_file.h"
#include "tasklog/clock.h"
#include "test_files.h"
#include "window/message_box.h"
#include "window/task_logger.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fiu-control.h>
#include <fiu.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QByteArray OLD_LOG = "2026-12-13|08:00:00|08:30:00|0:30:00|Größe ändern|No Image|Stopped\n";
const QByteArray NEW_LOG = OLD_LOG + "2026-12-14|09:15:02|||Angebot|No Image|Running\n";

// Makes every call behind `fail_point` fail with `error_number` while it lives.
class InjectedFault {
public:
    InjectedFault(const QByteArray& fail_point, int error_number)
        : name(fail_point) {
        if (fiu_enable(name.constData(), 1, reinterpret_cast<void*>(intptr_t(error_number)), 0) !=
            0)
            qFatal("cannot enable %s", name.constData());
    }
    ~InjectedFault() { fiu_disable(name.constData()); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

private:
    QByteArray name;
};

void add_save_faults() {
    QTest::addColumn<QByteArray>("fail_point");
    QTest::addColumn<int>("error_number");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("write, disk full") << "posix/io/rw/write"_ba << ENOSPC << false;
    QTest::newRow("file sync") << "posix/io/sync/fdatasync"_ba << EIO << false;
    QTest::newRow("rename") << "posix/io/dir/rename"_ba << EIO << false;
    // The new file is in place by then; the user still learns that it may not
    // survive a power failure.
    QTest::newRow("folder sync") << "posix/io/sync/fsync"_ba << EIO << true;
}

} // namespace

// Each test runs in a fresh working folder.
class TestLogFileFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failed_save_keeps_old_file_data();
    void failed_save_keeps_old_file();
    void failed_save_in_window_keeps_file_and_table_data();
    void failed_save_in_window_keeps_file_and_table();
    void read_error_keeps_file_for_a_copy();
    void failed_backup_leaves_no_partial_copy();
    void missing_backup_blocks_the_save();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString previous_folder;
};

void TestLogFileFaults::initTestCase() {
    QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(u"fiu_posix_preload"_s),
             "preload fiu_posix_preload.so to run this test");
    QCOMPARE(fiu_init(0), 0);
}

void TestLogFileFaults::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    previous_folder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
    Clock::set_source([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 15, 2)); });
}

void TestLogFileFaults::cleanup() {
    Clock::reset_source();
    QDir::setCurrent(previous_folder);
    folder.reset();
}

void TestLogFileFaults::failed_save_keeps_old_file_data() {
    add_save_faults();
}

void TestLogFileFaults::failed_save_keeps_old_file() {
    QFETCH(QByteArray, fail_point);
    QFETCH(int, error_number);
    QFETCH(bool, replaced);
    write_file(u"tasks_log.tmp"_s, OLD_LOG);

    std::optional<QString> error;
    {
        InjectedFault fault(fail_point, error_number);
        error = write_log_file(u"tasks_log.tmp"_s, NEW_LOG);
    }
    QVERIFY(error);
    QVERIFY2(error->contains(qt_error_string(error_number)), qPrintable(*error));
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), replaced ? NEW_LOG : OLD_LOG);
    QCOMPARE(folder_entries(), QStringList{u"tasks_log.tmp"_s});
}

void TestLogFileFaults::failed_save_in_window_keeps_file_and_table_data() {
    add_save_faults();
}

void TestLogFileFaults::failed_save_in_window_keeps_file_and_table() {
    QFETCH(QByteArray, fail_point);
    QFETCH(int, error_number);
    QFETCH(bool, replaced);
    write_file(u"tasks_log.tmp"_s, OLD_LOG);
    MessageBoxPreset boxes;
    QWidget root;
    TaskLogger logger(&root);
    auto* input = root.findChild<QLineEdit*>(u"input_text"_s);
    input->setText(u"Angebot"_s);

    {
        InjectedFault fault(fail_point, error_number);
        QTest::keyClick(input, Qt::Key_Return);
    }
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.at(0).title, u"Fehler"_s);
    QVERIFY2(boxes.shown.at(0).text.startsWith(u"Temporäre Speicherung fehlgeschlagen: "_s),
             qPrintable(boxes.shown.at(0).text));
    QVERIFY(boxes.shown.at(0).text.contains(qt_error_string(error_number)));
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), replaced ? NEW_LOG : OLD_LOG);
    const auto* table = root.findChild<QTableView*>(u"tree"_s)->model();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->index(1, 4).data().toString(), u"Angebot"_s);
    QCOMPARE(logger.running_task().row(), 1);

    // The next save without a fault writes everything that was kept.
    logger.save_temp_entries();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), NEW_LOG);
}

void TestLogFileFaults::read_error_keeps_file_for_a_copy() {
    write_file(u"tasks_log.tmp"_s, NEW_LOG);
    LoadedLog loaded;
    {
        InjectedFault fault("posix/io/rw/read", EIO);
        loaded = load_log_file(u"tasks_log.tmp"_s);
    }
    QVERIFY(loaded.exists);
    QVERIFY(loaded.error);
    QVERIFY2(loaded.error->contains(qt_error_string(EIO)), qPrintable(*loaded.error));
    QVERIFY(loaded.parsed.rows.isEmpty());
    QVERIFY(loaded.keeps_unloaded_data);
}

void TestLogFileFaults::failed_backup_leaves_no_partial_copy() {
    write_file(u"tasks_log.tmp"_s, NEW_LOG);
    BackupCopy backup;
    {
        InjectedFault fault("posix/io/rw/write", ENOSPC);
        backup = keep_backup_copy(u"tasks_log.tmp"_s, Clock::now());
    }
    QCOMPARE(backup.error, qt_error_string(ENOSPC));
    QCOMPARE(folder_entries(), QStringList{u"tasks_log.tmp"_s});
}

void TestLogFileFaults::missing_backup_blocks_the_save() {
    const QByteArray partly_readable = OLD_LOG + "ohne Felder\n";
    write_file(u"tasks_log.tmp"_s, partly_readable);
    MessageBoxPreset boxes;
    QWidget root;
    std::optional<TaskLogger> logger;
    {
        // The lock beside the log is written at start-up too, but never synced.
        InjectedFault fault("posix/io/sync/fdatasync", EIO);
        logger.emplace(&root);
    }
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.shown.at(0).text.startsWith(
                 u"Die Sicherungskopie der Datei ließ sich nicht anlegen: "_s),
             qPrintable(boxes.shown.at(0).text));
    QCOMPARE(root.findChild<QLabel*>(u"status_label"_s)->text(),
             u"Gespeicherte Tasks geladen – 1 Zeile übersprungen"_s);

    // While the copy is missing, the file is not replaced; once it can be
    // made, the save goes through.
    {
        InjectedFault fault("posix/io/sync/fdatasync", EIO);
        logger->save_temp_entries();
    }
    QCOMPARE(boxes.shown.size(), 2);
    QVERIFY(boxes.shown.at(1).text.startsWith(u"Temporäre Speicherung fehlgeschlagen: Die Datei "_s
                                              u"wurde nicht vollständig geladen"_s));
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), partly_readable);
    logger->save_temp_entries();
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261214-091502"_s), partly_readable);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), OLD_LOG);
}

QTEST_MAIN(TestLogFileFaults)
#include "test_log_file_faults.moc"
