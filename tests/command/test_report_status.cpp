// SPDX-License-Identifier: GPL-3.0-or-later
// What the report tells the menu's actions beside its messages, as lines and
// read back, also from lines no report wrote.
#include "command/report_status.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

ReportStatus skipping(qsizetype not_in_format, qsizetype not_utf8, QList<qsizetype> first,
                      qsizetype unreadable) {
    ReportStatus status;
    status.skipped = {not_in_format, not_utf8, first, unreadable};
    return status;
}

ReportStatus with(QString workbook, QStringList rates, QStringList failure) {
    ReportStatus status;
    status.workbook = workbook;
    status.rates_without_entries = rates;
    status.failure = failure;
    return status;
}

ReportStatus timesheets_and_patterns(QStringList timesheets, QList<UnmatchedPattern> patterns) {
    ReportStatus status;
    status.timesheets = timesheets;
    status.patterns_matching_nothing = patterns;
    return status;
}

} // namespace

Q_DECLARE_METATYPE(ReportStatus)

class TestReportStatus : public QObject {
    Q_OBJECT

private slots:
    void written_and_read_back_data();
    void written_and_read_back();
    void read_data();
    void read();
};

void TestReportStatus::written_and_read_back_data() {
    QTest::addColumn<ReportStatus>("status");
    QTest::addColumn<QByteArray>("lines");
    QTest::newRow("nothing said") << ReportStatus() << QByteArray();
    QTest::newRow("a workbook written")
        << with(u"/home/anna/Pensumo-Berichte/Pensumo-2026-12.xlsx"_s, {}, {})
        << "workbook /home/anna/Pensumo-Berichte/Pensumo-2026-12.xlsx\n"_ba;
    QTest::newRow("timesheets written, and patterns that matched nothing, spaces in them kept")
        << timesheets_and_patterns({u"/tmp/a/Stundennachweis Kunde Müller 2026-12.pdf"_s,
                                    u"/tmp/a/Stundennachweis Büro 2026-12.pdf"_s},
                                   {{u"krank"_s, u"Krank*"_s}, {u"pause"_s, u"Mittag essen*"_s}})
        << "timesheet /tmp/a/Stundennachweis Kunde Müller 2026-12.pdf\n"
           "timesheet /tmp/a/Stundennachweis Büro 2026-12.pdf\n"
           "pattern-matching-nothing krank Krank*\n"
           "pattern-matching-nothing pause Mittag essen*\n"_ba;
    QTest::newRow("lines of each kind skipped")
        << skipping(2, 7, {3, 7, 9, 12, 15}, 1)
        << "lines-not-in-format 2\nlines-not-utf8 7 3 7 9 12 15\nunreadable-entries 1\n"_ba;
    QTest::newRow("rates without entries and why it failed, a sentence a line")
        << with({}, {u"Kunde Müller"_s, u"Kunde: Meier"_s},
                {u"„x“ kann nicht gelesen werden."_s, u"Hilfe mit „pensumo-bericht --help“."_s})
        << "rate-without-entries Kunde Müller\nrate-without-entries Kunde: Meier\n"
           "failure „x“ kann nicht gelesen werden.\n"
           "failure Hilfe mit „pensumo-bericht --help“.\n"_ba;
}

void TestReportStatus::written_and_read_back() {
    QFETCH(ReportStatus, status);
    QFETCH(QByteArray, lines);
    QCOMPARE(status_lines(status), lines);
    QVERIFY(read_status(lines) == status);
}

void TestReportStatus::read_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<ReportStatus>("status");
    QTest::newRow("a line feed in a group's name, escaped")
        << status_lines(with({}, {u"Kunde\nfailure x"_s}, {}))
        << with({}, {u"Kunde\\x0afailure x"_s}, {});
    QTest::newRow("keys it does not know, and lines without a value")
        << "version 2\nworkbook\n\nlines-not-in-format 3\n"_ba << skipping(3, 0, {}, 0);
    QTest::newRow("a count of lines not UTF-8 below the numbers it names")
        << "lines-not-utf8 1 4 9\n"_ba << skipping(0, 2, {4, 9}, 0);
    QTest::newRow("a count of lines not UTF-8 without their numbers")
        << "lines-not-utf8 3\n"_ba << ReportStatus();
    QTest::newRow("more numbers than a message names")
        << "lines-not-utf8 9 1 2 3 4 5 6 7\n"_ba << skipping(0, 9, {1, 2, 3, 4, 5}, 0);
    QTest::newRow("a negative count") << "unreadable-entries -4\n"_ba << ReportStatus();
    QTest::newRow("a pattern without the option's name before it")
        << "pattern-matching-nothing Krank*\npattern-matching-nothing \n"_ba << ReportStatus();
}

void TestReportStatus::read() {
    QFETCH(QByteArray, lines);
    QFETCH(ReportStatus, status);
    const ReportStatus read = read_status(lines);
    QVERIFY2(read == status, status_lines(read).constData());
}

QTEST_GUILESS_MAIN(TestReportStatus)
#include "test_report_status.moc"
