// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows when system calls fail on purpose (see
// fault_injection.h) or its folder breaks, and that it keeps the table and the
// file as they were.
#include "fault_injection.h"
#include "faults.h"
#include "test_files.h"
#include "window/texts.h"
#include "window/window_fixture.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QByteArray OLD_LOG = "2026-12-13|08:00:00|08:30:00|0:30:00|Größe ändern|No Image|Stopped\n";
const QByteArray NEW_LOG = OLD_LOG + "2026-12-14|09:15:02|||Angebot|No Image|Running\n";

// What makes the save fail: a system call, or what became of the log's name
// or its folder. The last two fail for root too, unlike missing permissions.
enum class Breakage { SystemCall, LogIsFolder, FolderRemoved };

// Every file under the working folder with its bytes, folders as names alone.
QMap<QString, QByteArray> folder_contents() {
    QMap<QString, QByteArray> contents;
    QDirIterator it(u"."_s, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        contents.insert(entry.filePath(), entry.isFile() ? file_bytes(entry.filePath()) : "");
    }
    return contents;
}

} // namespace

Q_DECLARE_METATYPE(Breakage)

class TestWindowFaults : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { enter_fresh_folder(); }
    void cleanup() { leave_folder(); }

    void failed_save_keeps_file_and_table_data();
    void failed_save_keeps_file_and_table();
    void missing_backup_is_shown_and_blocks_the_save();
    void refused_memory_is_shown_and_changes_nothing();
    void failed_read_of_a_long_log_is_shown_at_once();
    void failed_sync_of_clear_all_is_shown_data();
    void failed_sync_of_clear_all_is_shown();

private:
    void break_folder_for_save(Breakage breakage);
};

void TestWindowFaults::initTestCase() {
    start_fault_injection();
}

void TestWindowFaults::failed_save_keeps_file_and_table_data() {
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QByteArray>("fail_point");
    QTest::addColumn<int>("error_number");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("replaced");
    for (const SaveFault& fault : save_faults())
        QTest::newRow(fault.row) << Breakage::SystemCall << fault.fail_point << fault.error_number
                                 << qt_error_string(fault.error_number) << fault.replaced;
    QTest::newRow("log name is a folder")
        << Breakage::LogIsFolder << QByteArray() << 0
        << texts::fault(not_a_file(u"tasks_log.tmp"_s, Fault::Found::Folder)) << false;
    QTest::newRow("working folder removed")
        << Breakage::FolderRemoved << QByteArray() << 0 << qt_error_string(ENOENT) << false;
}

void TestWindowFaults::failed_save_keeps_file_and_table() {
    QFETCH(Breakage, breakage);
    QFETCH(QByteArray, fail_point);
    QFETCH(int, error_number);
    QFETCH(QString, reason);
    QFETCH(bool, replaced);
    break_folder_for_save(breakage);
    if (QTest::currentTestFailed())
        return;
    QMap<QString, QByteArray> contents = folder_contents();
    auto* input = widget<QLineEdit>("input_text");
    input->setText(u"Angebot"_s);

    {
        std::optional<InjectedFault> fault;
        if (breakage == Breakage::SystemCall)
            fault.emplace(fail_point, error_number);
        QTest::keyClick(input, Qt::Key_Return);
    }
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).title, u"Fehler"_s);
    QVERIFY2(boxes->shown.at(0).text.startsWith(u"Temporäre Speicherung fehlgeschlagen: "_s),
             qPrintable(boxes->shown.at(0).text));
    QVERIFY2(boxes->shown.at(0).text.contains(reason), qPrintable(boxes->shown.at(0).text));
    if (replaced)
        contents[u"./tasks_log.tmp"_s] = NEW_LOG;
    QCOMPARE(folder_contents(), contents);
    const auto* table = widget<QTableView>("tree")->model();
    const int row = table->rowCount() - 1;
    QCOMPARE(table->index(row, 4).data().toString(), u"Angebot"_s);
    QCOMPARE(logger->running_task().row(), row);
    QCOMPARE(widget<QLabel>("status_label")->text(), u"Task gestartet: Angebot"_s);

    // The next save without a fault writes everything that was kept.
    if (breakage != Breakage::SystemCall)
        return;
    logger->save_temp_entries();
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), NEW_LOG);
}

// Opens the window on a folder whose next save fails for `breakage`.
void TestWindowFaults::break_folder_for_save(Breakage breakage) {
    switch (breakage) {
    case Breakage::SystemCall:
        write_file(u"tasks_log.tmp"_s, OLD_LOG);
        open_window();
        break;
    case Breakage::LogIsFolder:
        QVERIFY(QDir::current().mkdir(u"tasks_log.tmp"_s));
        write_file(u"tasks_log.tmp/inside"_s, OLD_LOG);
        open_window();
        QCOMPARE(boxes->shown.size(), 1);
        QVERIFY(boxes->shown.at(0).text.startsWith(u"Laden fehlgeschlagen: "_s));
        QCOMPARE(widget<QLabel>("status_label")->text(), u"Fehler beim Laden"_s);
        QVERIFY(QDir::current().entryList({u"tasks_log.tmp.bak-*"_s}).isEmpty());
        boxes->shown.clear();
        break;
    case Breakage::FolderRemoved:
        write_file(u"tasks_log.tmp"_s, OLD_LOG);
        open_window();
        QVERIFY(QDir(folder->path()).removeRecursively());
        break;
    }
}

void TestWindowFaults::missing_backup_is_shown_and_blocks_the_save() {
    const QByteArray partly_readable = OLD_LOG + "ohne Felder\n";
    write_file(u"tasks_log.tmp"_s, partly_readable);
    {
        // The lock beside the log is written at start-up too, but never synced.
        InjectedFault fault("posix/io/sync/fdatasync", EIO);
        open_window();
    }
    QCOMPARE(boxes->shown.size(), 1);
    QVERIFY2(boxes->shown.at(0).text.startsWith(
                 u"Die Sicherungskopie der Datei ließ sich nicht anlegen: "_s),
             qPrintable(boxes->shown.at(0).text));
    QCOMPARE(widget<QLabel>("status_label")->text(),
             u"Gespeicherte Tasks geladen – 1 Zeile übersprungen"_s);

    {
        InjectedFault fault("posix/io/sync/fdatasync", EIO);
        logger->save_temp_entries();
    }
    QCOMPARE(boxes->shown.size(), 2);
    QVERIFY(boxes->shown.at(1).text.startsWith(u"Temporäre Speicherung fehlgeschlagen: Die Datei "_s
                                               u"wurde nicht vollständig geladen"_s));
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), partly_readable);
    logger->save_temp_entries();
    QCOMPARE(boxes->shown.size(), 2);
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261214-091502"_s), partly_readable);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), OLD_LOG);
}

// The table's buffer grows in steps; with mmap refused, the Start or Stop
// that needs the next step fails, and only that one.
void TestWindowFaults::refused_memory_is_shown_and_changes_nothing() {
    open_window();
    auto* input = widget<QLineEdit>("input_text");
    auto* stop_button = widget<QPushButton>("stop_button");
    const auto* table = widget<QTableView>("tree")->model();
    QByteArray file_before;
    int rows_before = 0;
    int running_before = -1;
    const auto remember = [&] {
        file_before = file_bytes(u"tasks_log.tmp"_s);
        rows_before = table->rowCount();
        running_before = logger->running_task().row();
    };
    {
        InjectedFault fault("posix/mm/mmap", ENOMEM);
        for (int number = 0; number < 1000 && boxes->shown.isEmpty(); ++number) {
            remember();
            if (logger->running_task().isValid()) {
                QTest::mouseClick(stop_button, Qt::LeftButton);
                if (!boxes->shown.isEmpty())
                    break;
                remember();
            }
            input->setText(u"Angebot Nr. %1"_s.arg(number));
            QTest::keyClick(input, Qt::Key_Return);
        }
    }
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).title, u"Fehler"_s);
    QCOMPARE(boxes->shown.at(0).text,
             u"Nicht genug Arbeitsspeicher; der Vorgang wurde abgebrochen."_s);
    QCOMPARE(table->rowCount(), rows_before);
    QCOMPARE(logger->running_task().row(), running_before);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), file_before);

    // With memory there again, the window goes on and the file holds every row.
    if (logger->running_task().isValid())
        QTest::mouseClick(stop_button, Qt::LeftButton);
    input->setText(u"Angebot danach"_s);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s).count('\n'), table->rowCount());
}

// A long log is read twice, its end before the window shows and all of it
// after the first paint; a failure of the first read is not left to the second.
void TestWindowFaults::failed_read_of_a_long_log_is_shown_at_once() {
    const QByteArray long_log = OLD_LOG.repeated(2000);
    write_file(u"tasks_log.tmp"_s, long_log);
    {
        InjectedFault fault("posix/io/rw/pread", EIO);
        open_window();
    }
    QCOMPARE(boxes->shown.size(), 1);
    QVERIFY2(boxes->shown.at(0).text.contains(qt_error_string(EIO)),
             qPrintable(boxes->shown.at(0).text));
    QCOMPARE(widget<QTableView>("tree")->model()->rowCount(), 0);

    logger->save_temp_entries();
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261214-091502"_s), long_log);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), QByteArray());
}

void TestWindowFaults::failed_sync_of_clear_all_is_shown_data() {
    QTest::addColumn<int>("syncs_before");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("pictures_deleted");
    QTest::addColumn<QString>("status");
    // The log may come back, so its pictures stay.
    QTest::newRow("log's folder")
        << 0
        << u"Die Logdatei „tasks_log.tmp“ ist gelöscht, ihr Ordner ließ sich aber nicht sicher "
           u"auf den Datenträger schreiben: %1.\n\nNach einem Stromausfall können die Einträge "
           u"wieder da sein. Die Bilder wurden nicht gelöscht."_s
        << false << u"Einträge gelöscht, Bilder nicht alle gelöscht"_s;
    QTest::newRow("picture folder")
        << 1
        << u"Die Einträge und die Bilder in „task_images“ sind gelöscht.\n\nDer Ordner ließ sich "
           u"nicht sicher auf den Datenträger schreiben: %1. Nach einem Stromausfall können "
           u"gelöschte Bilder wieder da sein."_s
        << true << u"Alle Einträge gelöscht, aber nicht sicher auf dem Datenträger"_s;
}

void TestWindowFaults::failed_sync_of_clear_all_is_shown() {
    QFETCH(int, syncs_before);
    QFETCH(QString, message);
    QFETCH(bool, pictures_deleted);
    QFETCH(QString, status);
    write_file(u"tasks_log.tmp"_s, NEW_LOG);
    open_window();
    write_file(u"task_images/bild.png"_s, "Bild");
    boxes->answers = {true};

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"nicht gesichert: "_s +
                                            QRegularExpression::escape(qt_error_string(EIO))));
    {
        InjectedFault fault("posix/io/sync/fsync", EIO, syncs_before);
        QTest::mouseClick(widget<QPushButton>("clear_button"), Qt::LeftButton);
    }
    QCOMPARE(boxes->shown.size(), 2);
    QCOMPARE(boxes->shown.at(1).title, u"Fehler"_s);
    QCOMPARE(boxes->shown.at(1).text, message.arg(qt_error_string(EIO)));
    QCOMPARE(widget<QTableView>("tree")->model()->rowCount(), 0);
    QVERIFY(!logger->running_task().isValid());
    QVERIFY(!QFileInfo::exists(u"tasks_log.tmp"_s));
    QCOMPARE(QFileInfo::exists(u"task_images/bild.png"_s), !pictures_deleted);
    QCOMPARE(widget<QLabel>("status_label")->text(), status);
}

QTEST_MAIN(TestWindowFaults)
#include "test_window_faults.moc"
