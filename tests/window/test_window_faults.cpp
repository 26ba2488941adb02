// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows when system calls fail on purpose (see
// fault_injection.h), and that it keeps the table and the file as they were.
#include "fault_injection.h"
#include "test_files.h"
#include "window/window_fixture.h"

#include <QLabel>
#include <QLineEdit>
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

QTEST_MAIN(TestWindowFaults)
#include "test_window_faults.moc"
