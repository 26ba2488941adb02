// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_fixture.h"

#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray LOG =
    "2026-12-14|08:00:00|09:00:00|1:00:00|Kunde A: Angebot|No Image|Stopped\n"
    "2026-12-14|09:00:00|10:30:00|1:30:00|Kunde B: Besprechung|No Image|Stopped\n"
    "2026-12-15|08:00:00|09:15:00|1:15:00|Kunde A: Angebot|No Image|Stopped\n"
    "2026-12-16|08:00:00|||Kunde A: Angebot|No Image|Running\n";
const QString RECORD = u"tasks_log.tmp.abrechnungen"_s;
const QDateTime NOW = at(2026, 12, 16, 9);
const QStringList DAYS{u"--von"_s, u"14.12.2026"_s, u"--bis"_s, u"15.12.2026"_s};
// Kunde A's two stopped entries, on RE-1.
const QStringList FIRST_BILL =
    DAYS + QStringList{u"--nur"_s, u"kunde a*"_s, u"--abrechnen"_s, u"RE-1"_s};

} // namespace

class TestReportBills : public QObject, ReportFolder {
    Q_OBJECT

private slots:
    void init() {
        enter();
        write_file(QString::fromLatin1(LOG_FILE_NAME), LOG);
    }
    void cleanup() { leave(); }
    void after_a_bill_data();
    void after_a_bill();
    void changed_after_its_bill_data();
    void changed_after_its_bill();
    void later_range();
    void record_that_cannot_be_used_data();
    void record_that_cannot_be_used();
    void outputs_never_replace_the_record_data();
    void outputs_never_replace_the_record();

private:
    void bill_first() {
        const ReportResult billed = run(FIRST_BILL, NOW);
        QCOMPARE(billed.exit_code, EXIT_REPORTED);
        QVERIFY2(billed.err.contains("Abgerechnet mit RE-1: 2 Einträge"), billed.err.constData());
    }
};

void TestReportBills::after_a_bill_data() {
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("not_shown");
    QTest::addColumn<QString>("said");
    const QString a_billed = u"Kunde A: Angebot  [abgerechnet mit RE-1]"_s;
    QTest::newRow("the text view marks the billed entries")
        << DAYS << EXIT_REPORTED
        << QStringList{a_billed, u"09:00:00  10:30:00  1:30:00  Kunde B: Besprechung\n"_s}
        << QStringList{u"Besprechung  ["_s} << QString();
    QTest::newRow("the CSV in its note field")
        << DAYS + QStringList{u"--csv"_s} << EXIT_REPORTED
        << QStringList{u"\"Kunde A: Angebot\";abgerechnet mit RE-1\r\n"_s,
                       u"\"Kunde B: Besprechung\";\r\n"_s}
        << QStringList{} << QString();
    QTest::newRow("--offen reports what is not billed")
        << DAYS + QStringList{u"--offen"_s} << EXIT_REPORTED
        << QStringList{u"Kunde B: Besprechung"_s, u"in 1 Eintrag"_s} << QStringList{u"Kunde A"_s}
        << u"2 abgerechnete Einträge ausgelassen."_s;
    QTest::newRow("a second bill of the same entries is refused")
        << DAYS + QStringList{u"--abrechnen"_s, u"RE-2"_s} << EXIT_OUTPUT_FAILED << QStringList{}
        << QStringList{u"Kunde"_s}
        << u"2 Einträge des Berichts sind schon abgerechnet mit RE-1, zuerst 14.12.2026 08:00:00 "
           "„Kunde A: Angebot“; die Rechnung RE-2 wird nicht verzeichnet."_s;
    QTest::newRow("a second bill of what is open")
        << DAYS + QStringList{u"--offen"_s, u"--abrechnen"_s, u"RE-2"_s} << EXIT_REPORTED
        << QStringList{u"Kunde B: Besprechung  [abgerechnet mit RE-2]"_s}
        << QStringList{u"Kunde A"_s} << u"Abgerechnet mit RE-2: 1 Eintrag"_s;
    QTest::newRow("billed again when asked")
        << DAYS + QStringList{u"--abrechnen"_s, u"RE-2"_s, u"--erneut-abrechnen"_s} << EXIT_REPORTED
        << QStringList{u"Kunde A: Angebot  [abgerechnet mit RE-1, RE-2]"_s} << QStringList{}
        << u"Abgerechnet mit RE-2: 3 Einträge"_s;
    QTest::newRow("a number already recorded")
        << DAYS + QStringList{u"--offen"_s, u"--abrechnen"_s, u"RE-1"_s} << EXIT_OUTPUT_FAILED
        << QStringList{} << QStringList{u"Kunde"_s}
        << u"Die Rechnung RE-1 ist schon verzeichnet, vom 16.12.2026"_s;
    QTest::newRow("a running entry")
        << QStringList{u"--heute"_s, u"--abrechnen"_s, u"RE-2"_s} << EXIT_OUTPUT_FAILED
        << QStringList{} << QStringList{u"Kunde"_s}
        << u"Der Eintrag vom 16.12.2026 08:00:00 läuft noch"_s;
    QTest::newRow("no entries")
        << DAYS + QStringList{u"--nur"_s, u"kunde c*"_s, u"--abrechnen"_s, u"RE-2"_s}
        << EXIT_OUTPUT_FAILED << QStringList{} << QStringList{u"Zeitraum"_s}
        << u"Der Bericht hat keine Einträge; die Rechnung RE-2 wird nicht verzeichnet."_s;
}

// Each later report against the bill of Kunde A's two entries; a bill refused
// leaves the record as it was.
void TestReportBills::after_a_bill() {
    QFETCH(QStringList, later);
    QFETCH(int, exit_code);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, not_shown);
    QFETCH(QString, said);
    bill_first();
    const QByteArray recorded = file_bytes(RECORD);
    const ReportResult result = run(later, NOW);
    QCOMPARE(result.exit_code, exit_code);
    for (const QString& part : shown)
        QVERIFY2(result.out.contains(part.toUtf8()), result.out.constData());
    for (const QString& part : not_shown)
        QVERIFY2(!result.out.contains(part.toUtf8()), result.out.constData());
    QVERIFY2(result.err.contains(said.toUtf8()), result.err.constData());
    if (exit_code != EXIT_REPORTED || !later.contains(u"--abrechnen"_s))
        QCOMPARE(file_bytes(RECORD), recorded);
}

void TestReportBills::changed_after_its_bill_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("note");
    const QString changed = u"Nach der Abrechnung RE-1 geändert: 14.12.2026 08:00:00 „Kunde A: "
                            "Angebot“."_s;
    const QByteArray first = "2026-12-14|08:00:00|09:00:00|1:00:00|Kunde A: Angebot";
    QTest::newRow("its time") << first
                              << QByteArray("2026-12-14|08:00:00|09:10:00|1:10:00|Kunde "
                                            "A: Angebot")
                              << QStringList{} << changed
                              << u"\"Kunde A: Angebot\";nach der Abrechnung RE-1 geändert\r\n"_s;
    QTest::newRow("its text") << first
                              << QByteArray("2026-12-14|08:00:00|09:00:00|1:00:00|Kunde "
                                            "A: Entwurf")
                              << QStringList{} << changed
                              << u"\"Kunde A: Entwurf\";nach der Abrechnung RE-1 geändert\r\n"_s;
    QTest::newRow("its start") << first
                               << QByteArray("2026-12-14|08:05:00|09:00:00|0:55:00|Kunde A: "
                                             "Angebot")
                               << QStringList{} << changed
                               << u"\"Kunde A: Angebot\";nach der Abrechnung RE-1 geändert\r\n"_s;
    QTest::newRow("made negative, beside its bill")
        << first << QByteArray("2026-12-14|08:00:00|07:59:50|-0:00:10|Kunde A: Angebot")
        << QStringList{} << changed
        << u"\"Kunde A: Angebot\";negativ, nach der Abrechnung RE-1 geändert\r\n"_s;
    QTest::newRow("deleted") << first + "|No Image|Stopped\n"
                             << QByteArray() << QStringList{}
                             << u"Nach der Abrechnung RE-1 gelöscht: 14.12.2026 08:00:00 „Kunde "
                                "A: Angebot“."_s
                             << u"2026-12-15;08:00:00;09:15:00;1:15:00;\"1,25\";\"Kunde A: "
                                "Angebot\";abgerechnet mit RE-1\r\n"_s;
    QTest::newRow("deleted, under --offen")
        << first + "|No Image|Stopped\n"
        << QByteArray() << QStringList{u"--offen"_s}
        << u"Nach der Abrechnung RE-1 gelöscht: 14.12.2026 08:00:00"_s
        << u"\"Kunde B: Besprechung\";\r\nTagessumme"_s;
    QTest::newRow("left out by the report's choice")
        << first << QByteArray("2026-12-14|08:00:00|09:10:00|1:10:00|Kunde A: Angebot")
        << QStringList{u"--nur"_s, u"kunde b*"_s} << QString() << u"Kunde B"_s;
}

// A billed entry changed or deleted by hand is named on standard error and,
// where it still stands, in its note.
void TestReportBills::changed_after_its_bill() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QStringList, options);
    QFETCH(QString, said);
    QFETCH(QString, note);
    bill_first();
    QByteArray log = LOG;
    QVERIFY(log.contains(from));
    write_file(QString::fromLatin1(LOG_FILE_NAME), log.replace(from, to));
    const ReportResult result = run(DAYS + options + QStringList{u"--csv"_s}, NOW);
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    if (said.isEmpty())
        QVERIFY2(!result.err.contains("Nach der Abrechnung"), result.err.constData());
    else
        QVERIFY2(result.err.contains(said.toUtf8()), result.err.constData());
    QVERIFY2(result.out.contains(note.toUtf8()), result.out.constData());
}

// A report of a later range reads only its own days: the bill's entries
// before it are neither named as gone nor marked on the days it shows.
void TestReportBills::later_range() {
    bill_first();
    const ReportResult result =
        run({u"--von"_s, u"15.12.2026"_s, u"--bis"_s, u"16.12.2026"_s, u"--csv"_s}, NOW);
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    QVERIFY2(!result.err.contains("Nach der Abrechnung"), result.err.constData());
    QVERIFY2(result.out.contains("2026-12-15;08:00:00;09:15:00;1:15:00;\"1,25\";\"Kunde A: "
                                 "Angebot\";abgerechnet mit RE-1\r\n"),
             result.out.constData());
    QVERIFY2(result.out.contains("\"Kunde A: Angebot\";läuft\r\n"), result.out.constData());
}

void TestReportBills::record_that_cannot_be_used_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("bill_exit_code");
    QTest::newRow("cut short") << u"cut"_s
                               << u"tasks_log.tmp.abrechnungen“ ist beschädigt (Zeile 4). Der "
                                  "Bericht zählt keinen Eintrag als abgerechnet."_s
                               << EXIT_REPORTED;
    QTest::newRow("a link") << u"link"_s << u"kann nicht gelesen werden"_s << EXIT_OUTPUT_FAILED;
    QTest::newRow("a named pipe") << u"pipe"_s << u"kann nicht gelesen werden"_s
                                  << EXIT_OUTPUT_FAILED;
    QTest::newRow("a folder") << u"folder"_s << u"kann nicht gelesen werden"_s
                              << EXIT_OUTPUT_FAILED;
}

// A record that cannot be read never stops a report, which counts nothing as
// billed then. A damaged one is kept as a dated copy before a new bill
// replaces it; one that cannot be read at all is never replaced.
void TestReportBills::record_that_cannot_be_used() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QFETCH(int, bill_exit_code);
    bill_first();
    const QByteArray whole = file_bytes(RECORD);
    const QByteArray damaged = whole.first(whole.indexOf("eintrag 2026-12-15"));
    if (kind == u"cut"_s) {
        write_file(RECORD, damaged);
    } else {
        QVERIFY(QFile::rename(RECORD, u"elsewhere"_s));
        if (kind == u"link"_s)
            QVERIFY(QFile::link(u"elsewhere"_s, RECORD));
        else if (kind == u"pipe"_s)
            QCOMPARE(::mkfifo(qPrintable(RECORD), 0600), 0);
        else
            QVERIFY(QDir().mkdir(RECORD));
    }
    const ReportResult report = run(DAYS, NOW);
    QCOMPARE(report.exit_code, EXIT_REPORTED);
    QVERIFY2(report.err.contains(said.toUtf8()), report.err.constData());
    QVERIFY(report.out.contains("in 3 Einträgen"));
    QVERIFY(!report.out.contains("abgerechnet"));

    const ReportResult bill = run(DAYS + QStringList{u"--abrechnen"_s, u"RE-2"_s}, NOW);
    QCOMPARE(bill.exit_code, bill_exit_code);
    if (kind == u"cut"_s) {
        QCOMPARE(file_bytes(u"tasks_log.tmp.abrechnungen-20261216-090000"_s), damaged);
        QVERIFY(bill.err.contains("Das beschädigte Verzeichnis der Abrechnungen liegt jetzt in"));
        QVERIFY(file_bytes(RECORD).contains("rechnung RE-2"));
    } else {
        QVERIFY2(bill.err.contains("Die Rechnung RE-2 wird nicht verzeichnet"),
                 bill.err.constData());
        QVERIFY(bill.out.isEmpty());
        QCOMPARE(file_bytes(u"elsewhere"_s), whole);
    }
}

void TestReportBills::outputs_never_replace_the_record_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said");
    QTest::newRow("the record") << RECORD << u"das Verzeichnis der Abrechnungen"_s;
    QTest::newRow("a damaged record's copy")
        << u"tasks_log.tmp.abrechnungen-20261216-090000"_s << u"eine Sicherungskopie"_s;
}

void TestReportBills::outputs_never_replace_the_record() {
    QFETCH(QString, name);
    QFETCH(QString, said);
    bill_first();
    if (!QFile::exists(name))
        write_file(name, "pensumo-abrechnungen 1\n");
    const QByteArray before = file_bytes(name);
    const ReportResult result = run(DAYS + QStringList{u"--xlsx"_s, name}, NOW);
    QCOMPARE(result.exit_code, EXIT_OUTPUT_FAILED);
    QVERIFY2(result.err.contains(said.toUtf8()), result.err.constData());
    QCOMPARE(file_bytes(name), before);
}

QTEST_GUILESS_MAIN(TestReportBills)
#include "test_report_bills.moc"
