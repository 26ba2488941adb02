// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows when system calls fail on purpose (see
// fault_injection.h), and that it keeps the table and the file as they were.
#include "fault_injection.h"
#include "test_files.h"
#include "window/window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QByteArray OLD_LOG = "2026-12-13|08:00:00|08:30:00|0:30:00|Größe ändern|No Image|Stopped\n";
const QByteArray NEW_LOG = OLD_LOG + "2026-12-14|09:15:02|||Angebot|No Image|Running\n";

} // namespace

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
};

void TestWindowFaults::initTestCase() {
    start_fault_injection();
}

void TestWindowFaults::failed_save_keeps_file_and_table_data() {
    add_save_faults();
}

void TestWindowFaults::failed_save_keeps_file_and_table() {
    QFETCH(QByteArray, fail_point);
    QFETCH(int, error_number);
    QFETCH(bool, replaced);
    write_file(u"tasks_log.tmp"_s, OLD_LOG);
    open_window();
    auto* input = widget<QLineEdit>("input_text");
    input->setText(u"Angebot"_s);

    {
        InjectedFault fault(fail_point, error_number);
        QTest::keyClick(input, Qt::Key_Return);
    }
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).title, u"Fehler"_s);
    QVERIFY2(boxes->shown.at(0).text.startsWith(u"Temporäre Speicherung fehlgeschlagen: "_s),
             qPrintable(boxes->shown.at(0).text));
    QVERIFY(boxes->shown.at(0).text.contains(qt_error_string(error_number)));
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), replaced ? NEW_LOG : OLD_LOG);
    const auto* table = widget<QTableView>("tree")->model();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->index(1, 4).data().toString(), u"Angebot"_s);
    QCOMPARE(logger->running_task().row(), 1);

    // The next save without a fault writes everything that was kept.
    logger->save_temp_entries();
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), NEW_LOG);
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
           u"auf den Datenträger schreiben: %1\n\nNach einem Stromausfall können die Einträge "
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
