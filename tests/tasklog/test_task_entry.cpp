// SPDX-License-Identifier: GPL-3.0-or-later
#include "tasklog/task_entry.h"

#include <QTest>
#include <ctime>
#include <limits>

// Runs the entry functions of task_entry.h as plain calls with fixed inputs, with no window or log
// file involved. Tests with a matching _data method are run by Qt Test once for each row that
// method adds; QFETCH picks the row's cells by column name, so the names in the two must agree.
// initTestCase runs before any _data method, which matters because the rows build local times with
// at(): the zone must be set by then. cleanupTestCase hands the process its former zone back.
class TestTaskEntry : public QObject {
    Q_OBJECT

private:
    QByteArray saved_zone;
    // An unset TZ and an empty one both come back from qgetenv as empty bytes, so this flag tells
    // cleanupTestCase which of the two to restore.
    bool zone_was_set = false;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stopping_computes_end_and_total_data();
    void stopping_computes_end_and_total();
    void unreadable_start_cannot_be_stopped_data();
    void unreadable_start_cannot_be_stopped();
    void task_text_check_data();
    void task_text_check();
    void new_entry_is_running();
    void total_reads_back_data();
    void total_reads_back();
    void unreadable_total_data();
    void unreadable_total();
    void date_reads_like_qdate_data();
    void date_reads_like_qdate();
    void totals_of_any_size_format();
};

namespace {
// The date and time are joined as local time, so the result depends on TZ. The msecs are added to
// the time alone: they would wrap at midnight without moving the date on.
QDateTime at(const char* date, const char* time, int msecs = 0) {
    return QDateTime(QDate::fromString(QLatin1String(date), Qt::ISODate),
                     QTime::fromString(QLatin1String(time), Qt::ISODate).addMSecs(msecs));
}
} // namespace

// The stop times are local times; in a zone with daylight saving an elapsed
// time differs from the wall-clock one, which under UTC it never would.
void TestTaskEntry::initTestCase() {
    zone_was_set = qEnvironmentVariableIsSet("TZ");
    saved_zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read; changing the variable alone need not reach it, so
    // it is told to read TZ again.
    tzset();
    // Clocks jump from 02:00 to 03:00 that night, so two hours on the wall are 3600 elapsed
    // seconds. Without this check the daylight saving row could pass in a zone where both measures
    // agree.
    QVERIFY2(at("2026-03-29", "01:30:00").secsTo(at("2026-03-29", "03:30:00")) == 3600,
             "no daylight saving in Europe/Berlin: is tzdata installed?");
}

void TestTaskEntry::cleanupTestCase() {
    if (zone_was_set)
        qputenv("TZ", saved_zone);
    else
        qunsetenv("TZ");
    tzset();
}

void TestTaskEntry::stopping_computes_end_and_total_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QDateTime>("stop");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("total");

    QTest::newRow("same second") << "2026-12-14"
                                 << "09:00:00" << at("2026-12-14", "09:00:00", 999) << "09:00:00"
                                 << "0:00:00";
    // 9:15:02 to 10:02:44.9 is 47 min 42.9 s; the end and the total both drop the fraction, where
    // rounding would give 10:02:45 and 0:47:43.
    QTest::newRow("fraction dropped")
        << "2026-12-14"
        << "09:15:02" << at("2026-12-14", "10:02:44", 900) << "10:02:44"
        << "0:47:42";
    QTest::newRow("7386 s") << "2026-12-14"
                            << "08:00:00" << at("2026-12-14", "10:03:06") << "10:03:06"
                            << "2:03:06";
    // Only the time of day is stored as the end, so the total has to come from the stop's full
    // date: 10 min before midnight plus 10:30 after it.
    QTest::newRow("past midnight") << "2026-12-14"
                                   << "23:50:00" << at("2026-12-15", "00:10:30") << "00:10:30"
                                   << "0:20:30";
    QTest::newRow("hours do not wrap") << "2026-12-14"
                                       << "08:00:00" << at("2026-12-15", "11:03:00") << "11:03:00"
                                       << "27:03:00";
    QTest::newRow("a thousand hours") << "2026-01-01"
                                      << "00:00:00" << at("2026-02-11", "16:00:01") << "16:00:01"
                                      << "1000:00:01";
    // The hour is 0 and a whole number cannot carry a minus there, so the sign has to be written
    // on its own.
    QTest::newRow("-10 s keeps its sign")
        << "2026-12-14"
        << "10:00:10" << at("2026-12-14", "10:00:00") << "10:00:00"
        << "-0:00:10";
    QTest::newRow("-61 s") << "2026-12-14"
                           << "10:00:00" << at("2026-12-14", "09:58:59") << "09:58:59"
                           << "-0:01:01";
    // 10:00:00.900 minus 10:00:10 is -9.1 s. Cutting toward zero would give -9 s, which
    // contradicts the row's own times of 10:00:10 and 10:00:00; rounding down gives the -10 s they
    // show.
    QTest::newRow("negative fraction floors like the shown times")
        << "2026-12-14"
        << "10:00:10" << at("2026-12-14", "10:00:00", 900) << "10:00:00"
        << "-0:00:10";
    // Wall-clock difference, as the times in the row read, even across the
    // spring change in Central Europe.
    QTest::newRow("across daylight saving")
        << "2026-03-29"
        << "01:30:00" << at("2026-03-29", "03:30:00") << "03:30:00"
        << "2:00:00";
}

void TestTaskEntry::stopping_computes_end_and_total() {
    QFETCH(QString, datum);
    QFETCH(QString, start);
    QFETCH(QDateTime, stop);
    QFETCH(QString, end);
    QFETCH(QString, total);

    const TaskEntry running{datum,
                            start,
                            {},
                            {},
                            QStringLiteral("Angebot schreiben"),
                            QStringLiteral("No Image"),
                            QStringLiteral("Running")};
    const std::optional<TaskEntry> stopped = stopped_entry(running, stop);
    QVERIFY(stopped);
    // Comparing whole entries also holds the date, start, text and picture field to being carried
    // over unchanged.
    const TaskEntry expected{datum,
                             start,
                             end,
                             total,
                             QStringLiteral("Angebot schreiben"),
                             QStringLiteral("No Image"),
                             QStringLiteral("Stopped")};
    QCOMPARE(*stopped, expected);
}

void TestTaskEntry::unreadable_start_cannot_be_stopped_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("start");
    QTest::newRow("German date") << "14.12.2026"
                                 << "09:00:00";
    QTest::newRow("empty date") << ""
                                << "09:00:00";
    QTest::newRow("no such day") << "2026-02-30"
                                 << "09:00:00";
    QTest::newRow("hour 24") << "2026-12-14"
                             << "24:00:00";
    // Qt's own ISO parsing takes a time without seconds; an entry's start must have them.
    QTest::newRow("minutes only") << "2026-12-14"
                                  << "09:00";
}

void TestTaskEntry::unreadable_start_cannot_be_stopped() {
    QFETCH(QString, datum);
    QFETCH(QString, start);
    const TaskEntry running{datum,
                            start,
                            {},
                            {},
                            QStringLiteral("x"),
                            QStringLiteral("No Image"),
                            QStringLiteral("Running")};
    QVERIFY(!stopped_entry(running, at("2026-12-14", "10:00:00")));
}

void TestTaskEntry::task_text_check_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextProblem>("problem");
    QTest::newRow("plain") << "Angebot schreiben" << TextProblem::None;
    QTest::newRow("umlauts and inner spaces") << "Größe  ändern, Ärger" << TextProblem::None;
    QTest::newRow("empty") << "" << TextProblem::Empty;
    // The pipe divides the fields of a log line and a line break ends the line, so a text holding
    // either would come back as something else.
    QTest::newRow("pipe") << "Kunde A|B" << TextProblem::Unstorable;
    QTest::newRow("line feed") << "Teil A\nTeil B" << TextProblem::Unstorable;
    QTest::newRow("carriage return") << "Teil A\rTeil B" << TextProblem::Unstorable;
}

void TestTaskEntry::task_text_check() {
    QFETCH(QString, text);
    QFETCH(TextProblem, problem);
    QCOMPARE(check_task_text(text), problem);
}

void TestTaskEntry::new_entry_is_running() {
    // The 870 ms must vanish, and the single-digit month, day, hour, minute and second need their
    // leading zeros.
    const TaskEntry entry =
        make_running_entry(QStringLiteral("Rückruf Lieferant"), at("2026-01-05", "07:04:03", 870));
    const TaskEntry expected{QStringLiteral("2026-01-05"),
                             QStringLiteral("07:04:03"),
                             {},
                             {},
                             QStringLiteral("Rückruf Lieferant"),
                             QStringLiteral("No Image"),
                             QStringLiteral("Running")};
    QCOMPARE(entry, expected);
}

void TestTaskEntry::total_reads_back_data() {
    QTest::addColumn<qint64>("msecs");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("47:42") << qint64((47 * 60 + 42) * 1000);
    QTest::newRow("over 24 h") << qint64(((27 * 60 + 3) * 60) * 1000);
    QTest::newRow("a thousand hours") << (qint64(1000) * 3600 + 1) * 1000;
    // The longest hour field parse_total reads; unreadable_total_data has the ten-digit one it
    // refuses.
    QTest::newRow("nine hour digits") << qint64(999'999'999) * 3600 * 1000;
    QTest::newRow("-10 s") << qint64(-10'000);
    QTest::newRow("-61 s") << qint64(-61'000);
}

// Every total the window writes reads back to what it was made of.
void TestTaskEntry::total_reads_back() {
    QFETCH(qint64, msecs);
    // format_total writes whole seconds, so the round trip holds only for multiples of 1000, which
    // all rows are.
    const QByteArray text = format_total(msecs).toLatin1();
    QCOMPARE(parse_total(text), std::optional<qint64>(msecs));
}

void TestTaskEntry::unreadable_total_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("minutes only") << QByteArray("0:47");
    QTest::newRow("60 minutes") << QByteArray("1:60:00");
    QTest::newRow("60 seconds") << QByteArray("1:00:60");
    QTest::newRow("one minute digit") << QByteArray("1:5:00");
    QTest::newRow("no hours") << QByteArray(":05:00");
    QTest::newRow("ten hour digits") << QByteArray("1000000000:00:00");
    QTest::newRow("plus sign") << QByteArray("+1:00:00");
    QTest::newRow("two minus signs") << QByteArray("--1:00:00");
    QTest::newRow("space") << QByteArray(" 1:00:00");
    QTest::newRow("decimal hours") << QByteArray("1,50");
    QTest::newRow("letters") << QByteArray("a:bc:de");
}

void TestTaskEntry::unreadable_total() {
    QFETCH(QByteArray, field);
    QCOMPARE(parse_total(field), std::nullopt);
}

void TestTaskEntry::date_reads_like_qdate_data() {
    QTest::addColumn<QByteArray>("field");
    // The rows carry no expected value, as the test asks QDate itself. They cover missing zeros,
    // days that do and do not exist (29 February in 2024 and in 2025), year 0, signs, blanks and
    // other date styles.
    for (const char* field : {"2026-12-14",  "2026-01-05",  "1888-08-01",
                              "2024-02-29",  "9999-12-31",  "2026-1-5",
                              "2026-01-5",   "2026-02-30",  "2025-02-29",
                              "2026-13-01",  "2026-00-10",  "2026-01-00",
                              "0000-01-01",  "-001-01-01",  "+2026-01-01",
                              " 2026-01-05", "2026-01-05 ", "14.12.2026",
                              "2026/12/14",  "20261214",    "",
                              "2026-12-14|"})
        QTest::newRow(field) << QByteArray(field);
    // QString::fromUtf8 drops a leading mark, so QDate reads this field and parse_date has to as
    // well. The literal is split because a hex escape takes every hex digit that follows, and \xbf
    // would swallow the 2026.
    QTest::newRow("byte-order mark first") << QByteArray("\xef\xbb\xbf") + "2026-12-14";
}

// The report reads dates with parse_date, the window with QString::fromUtf8
// and QDate::fromString; both must take the same fields for the same days.
void TestTaskEntry::date_reads_like_qdate() {
    QFETCH(QByteArray, field);
    const QDate expected = QDate::fromString(QString::fromUtf8(field), QLatin1String(DATE_FORMAT));
    QCOMPARE(parse_date(field),
             expected.isValid() ? std::optional<QDate>(expected) : std::optional<QDate>());
}

void TestTaskEntry::totals_of_any_size_format() {
    QCOMPARE(format_total_seconds(0), QStringLiteral("0:00:00"));
    QCOMPARE(format_total_seconds(-61), QStringLiteral("-0:01:01"));
    // The largest value is 2562047788015215 h and 1807 s. The smallest lies one second further
    // from zero, so its magnitude does not fit qint64 and cannot be had by negating first.
    QCOMPARE(format_total_seconds(std::numeric_limits<qint64>::max()),
             QStringLiteral("2562047788015215:30:07"));
    QCOMPARE(format_total_seconds(std::numeric_limits<qint64>::min()),
             QStringLiteral("-2562047788015215:30:08"));
    // -9223372036854775.808 s rounds down to a magnitude ending in 776, which leaves 776 s or
    // 12:56 past the full hours; cutting toward zero would show 12:55.
    QCOMPARE(format_total(std::numeric_limits<qint64>::min()),
             QStringLiteral("-2562047788015:12:56"));
}

QTEST_GUILESS_MAIN(TestTaskEntry)
#include "test_task_entry.moc"
