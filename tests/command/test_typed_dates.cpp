// SPDX-License-Identifier: GPL-3.0-or-later
// The days and times people type for --von, --bis and --beenden-um.
#include "command/typed_dates.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(DateReading::Problem)

class TestTypedDates : public QObject {
    Q_OBJECT

private slots:
    void dates_read_data();
    void dates_read();
    void times_read_data();
    void times_read();
};

void TestTypedDates::dates_read_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("day");
    QTest::addColumn<DateReading::Problem>("problem");
    using Problem = DateReading::Problem;
    QTest::newRow("German") << "14.12.2026"_ba << u"2026-12-14"_s << Problem::None;
    QTest::newRow("German, one digit each") << "5.1.2027"_ba << u"2027-01-05"_s << Problem::None;
    QTest::newRow("ISO") << "2026-12-14"_ba << u"2026-12-14"_s << Problem::None;
    QTest::newRow("ISO with one digit") << "2026-1-05"_ba << QString() << Problem::Form;
    QTest::newRow("no 31st of November") << "31.11.2026"_ba << QString() << Problem::NoSuchDay;
    QTest::newRow("month 13") << "2026-13-01"_ba << QString() << Problem::NoSuchMonth;
    QTest::newRow("year 0") << "01.01.0000"_ba << QString() << Problem::NoSuchYear;
    QTest::newRow("other digits") << "١٤.١٢.٢٠٢٦"_ba << QString() << Problem::Form;
    QTest::newRow("with a time") << "14.12.2026 10:00"_ba << QString() << Problem::Form;
}

void TestTypedDates::dates_read() {
    QFETCH(QByteArray, text);
    QFETCH(QString, day);
    QFETCH(DateReading::Problem, problem);
    const DateReading read = read_typed_date(text);
    QCOMPARE(read.problem, problem);
    QCOMPARE(read.date.toString(Qt::ISODate), day);
}

void TestTypedDates::times_read_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("time");
    // The day the form names that does not exist, when it is one.
    QTest::addColumn<QString>("impossible_day");
    QTest::newRow("HH:MM") << QByteArray("17:30") << QString() << u"17:30:00"_s << QString();
    QTest::newRow("H:MM:SS") << QByteArray("7:05:09") << QString() << u"07:05:09"_s << QString();
    QTest::newRow("ISO day") << QByteArray("2026-12-15 00:25") << u"2026-12-15"_s << u"00:25:00"_s
                             << QString();
    QTest::newRow("German day") << QByteArray("5.1.2027 08:00:30") << u"2027-01-05"_s
                                << u"08:00:30"_s << QString();
    QTest::newRow("hour 24") << QByteArray("24:00") << QString() << QString() << QString();
    QTest::newRow("no 31st of November")
        << QByteArray("2026-11-31 08:00") << QString() << QString() << u"2026-11"_s;
    QTest::newRow("no 31st of February, German")
        << QByteArray("31.02.2027 10:00") << QString() << QString() << u"2027-02"_s;
    QTest::newRow("day alone") << QByteArray("2026-12-15") << QString() << QString() << QString();
    QTest::newRow("other digits") << QByteArray("١٧:٣٠") << QString() << QString() << QString();
    QTest::newRow("trailing text")
        << QByteArray("17:30 Uhr") << QString() << QString() << QString();
    QTest::newRow("not UTF-8") << QByteArray("17:30\xff") << QString() << QString() << QString();
}

void TestTypedDates::times_read() {
    QFETCH(QByteArray, text);
    QFETCH(QString, day);
    QFETCH(QString, time);
    QFETCH(QString, impossible_day);
    const TypedTimeReading read = read_typed_time(text);
    QCOMPARE(read.at.has_value(), !time.isEmpty());
    QCOMPARE(read.impossible_day.has_value(), !impossible_day.isEmpty());
    if (read.impossible_day) {
        QCOMPARE(read.impossible_day->problem, DateReading::Problem::NoSuchDay);
        QCOMPARE(u"%1-%2"_s.arg(read.impossible_day->year)
                     .arg(read.impossible_day->month, 2, 10, QLatin1Char('0')),
                 impossible_day);
    }
    if (!read.at)
        return;
    QCOMPARE(read.at->day.value_or(QDate()).toString(Qt::ISODate), day);
    QCOMPARE(read.at->time.toString(u"HH:mm:ss"), time);
}

QTEST_GUILESS_MAIN(TestTypedDates)
#include "test_typed_dates.moc"
