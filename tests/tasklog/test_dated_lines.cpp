// SPDX-License-Identifier: GPL-3.0-or-later
#include "tasklog/dated_lines.h"
#include "tasklog/line_format.h"

#include <QRegularExpression>
#include <QTest>

class TestDatedLines : public QObject {
    Q_OBJECT

private slots:
    void scan_chooses_what_a_whole_reading_does_data();
    void scan_chooses_what_a_whole_reading_does();
};

namespace {

QByteArray row(const char* date, const char* text, const char* status = "Stopped") {
    const bool running = QByteArray(status) == "Running";
    return QByteArray(date) + "|09:00:00|" + (running ? "" : "09:30:00") + '|' +
           (running ? "" : "0:30:00") + '|' + text + "|No Image|" + status;
}

// What a report takes of a reading: the rows of the range with a date, the
// running row among them, the rows without a readable date and what the
// reading passed over.
QStringList report_view(const QByteArrayView bytes, const ParsedLog& index, const DatedRows& days,
                        qsizetype undated_elsewhere) {
    QStringList seen;
    qsizetype undated = undated_elsewhere;
    for (qsizetype at = 0; at < index.rows.size(); ++at) {
        const QByteArrayView line = bytes.sliced(index.rows[at].offset, index.rows[at].length);
        const std::optional<QDate> date = parse_date(line_field(line, DATE_FIELD));
        if (!date)
            ++undated;
        else if ((!days.first.isValid() || *date >= days.first) &&
                 (!days.last.isValid() || *date <= days.last))
            seen << QString::fromUtf8(line) + (at == index.running_row ? " (läuft)" : "");
    }
    QStringList not_utf8;
    for (const qsizetype line : index.lines_not_utf8)
        not_utf8 << QString::number(line);
    seen << QStringLiteral("ohne Datum %1, übersprungen %2, nicht UTF-8 %3, Zeilen %4")
                .arg(undated)
                .arg(index.skipped_lines)
                .arg(not_utf8.join(u','))
                .arg(index.lines);
    return seen;
}

// A line the reading of a range passes over unread: it starts with a day
// that exists, written as the window writes it, outside the range, and does
// not end as a running row does.
bool passed_over(const QByteArray& line, const DatedRows& days) {
    static const QRegularExpression written_date(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d\\|"));
    if (!written_date.match(QString::fromLatin1(line.left(11))).hasMatch())
        return false;
    const QDate date = QDate::fromString(QString::fromLatin1(line.left(10)), u"yyyy-MM-dd");
    const bool outside = (days.first.isValid() && date < days.first) ||
                         (days.last.isValid() && date > days.last);
    return date.isValid() && outside && !line.trimmed().endsWith("|Running");
}

// The whole reading of the log with the lines a range passes over made
// blank, a space each, which counts them and keeps every line's number.
QStringList whole_reading(const QByteArray& log, const DatedRows& days) {
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    QByteArray blanked;
    qsizetype start = 0;
    for (const QRegularExpressionMatch& end : line_break.globalMatch(QString::fromLatin1(log))) {
        const QByteArray line = log.mid(start, end.capturedStart() - start);
        blanked += (passed_over(line, days) ? QByteArray(" ") : line) + end.captured().toLatin1();
        start = end.capturedEnd();
    }
    const QByteArray last = log.mid(start);
    blanked += passed_over(last, days) ? QByteArray(" ") : last;
    return report_view(blanked, parse_log(blanked, NotUtf8::Skipped), days, 0);
}

QStringList scanned(const DatedLines& lines, const DatedRows& days) {
    return report_view(lines.bytes.view(), lines.index, days, lines.undated_rows);
}

} // namespace

void TestDatedLines::scan_chooses_what_a_whole_reading_does_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const QByteArray in_order = row("2025-04-30", "April") + '\n' + row("2025-05-01", "Mai") +
                                '\n' + row("2025-05-31", "Ende Mai") + '\n' +
                                row("2025-06-01", "Juni") + '\n';
    const QDate may_first(2025, 5, 1), may_last(2025, 5, 31);
    QTest::newRow("month in the middle") << in_order << may_first << may_last;
    QTest::newRow("range at the start") << in_order << QDate(2025, 4, 1) << QDate(2025, 4, 30);
    QTest::newRow("range at the end") << in_order << QDate(2025, 6, 1) << QDate();
    QTest::newRow("open at both ends") << in_order << QDate() << QDate();
    QTest::newRow("empty range") << in_order << QDate(2024, 1, 1) << QDate(2024, 1, 31);
    QTest::newRow("out of order")
        << row("2025-05-20", "Mai") + '\n' + row("2025-06-02", "Juni") + '\n' +
               row("2025-05-02", "wieder Mai") + '\n' + row("2025-01-01", "Januar") + '\n' +
               row("2025-05-10", "noch Mai")
        << may_first << may_last;
    QTest::newRow("not UTF-8 inside and outside")
        << row("2025-04-01", "Ma\xdf") + '\n' + row("2025-05-02", "Gr\xfc\xdf") + '\n' +
               row("2025-05-03", "gut") + "\n\xff\xfe\n" + row("2025-06-01", "sp\xe4t") + '\n'
        << may_first << may_last;
    QTest::newRow("broken inside and outside")
        << "2025-04-01|kaputt\n" + row("2025-05-02", "gut") + "\n2025-05-03|09:00|zu|wenig\n" +
               row("2025-05-04", "a|b") + '\n' + row("2025-07-01", "x|y") + "\n"
        << may_first << may_last;
    QTest::newRow("dates that cannot be read")
        << row("2025-05-32", "zu spät") + '\n' + row("2025-02-30", "Februar") + '\n' +
               row("2025-05-00", "null") + '\n' + row("0000-05-05", "Jahr null") + '\n' +
               row("2025-13-01", "Monat 13") + '\n' + row("2025-05-29", "gut") + '\n'
        << may_first << may_last;
    QByteArray month_ends;
    for (const char* date : {"2024-02-29", "2100-02-29", "2000-02-29", "1900-02-29", "1600-02-29",
                             "0004-02-29", "2025-06-31", "2025-06-31", "2025-09-30", "2025-11-31",
                             "2025-12-31", "2025-12-31", "9999-12-31", "2025-05-15"})
        month_ends += row(date, "Monatsende") + '\n';
    QTest::newRow("leap days and month ends, each twice in a row or once")
        << month_ends << may_first << may_last;
    QTest::newRow("a day the month lacks inside the range")
        << row("2025-04-31", "April hat 30") + '\n' + row("2025-04-29", "gut") + '\n'
        << QDate(2025, 4, 1) << may_last;
    QTest::newRow("a line without a date")
        << row("", "kein Datum") + '\n' + row("Mai 2025", "Wort") + '\n' +
               row(" 2025-05-05", "Raum davor") + '\n' + row("\xef\xbb\xbf" "2025-05-06", "BOM") +
               '\n' + row("2025-05-07", "gut") + '\n'
        << may_first << may_last;
    QTest::newRow("CR LF and no line feed at the end")
        << row("2025-05-01", "eins") + "\r\n\r\n" + row("2025-04-01", "zwei") + "\r" +
               row("2025-05-03", "drei") + "\r\n" + row("2025-05-04", "letzte")
        << may_first << may_last;
    QTest::newRow("the last running row outside the range")
        << row("2025-05-01", "lief", "Running") + '\n' + row("2025-06-01", "läuft", "Running")
        << may_first << may_last;
    QTest::newRow("the last running row inside the range")
        << row("2025-04-01", "lief", "Running") + '\n' + row("2025-05-02", "läuft", "Running") +
               '\n' + row("2025-06-01", "fertig")
        << may_first << may_last;
    QTest::newRow("lines passed over: long, lone CRs, running rows broken or not UTF-8")
        << row("2025-04-01", QByteArray(300, 'x').constData()) + '\r' + row("2025-05-01", "Mai") +
               "\r\r\n" + "2025-04-02|kaputt|Running\n" + row("2025-04-03", "\xff", "Running") +
               '\r' + row("2025-06-01", QByteArray(130, 'y').constData()) + '\n' +
               row("2025-04-04", "lief", "Running") + "   \n" + row("2025-06-02", "ohne Ende")
        << may_first << may_last;
    QTest::newRow("bounds beyond the years written")
        << in_order << QDate(-5, 1, 1) << QDate(10000, 1, 1);
}

// In one piece, and in two parts split at every line's start, as a long log
// is scanned by parts at once.
void TestDatedLines::scan_chooses_what_a_whole_reading_does() {
    QFETCH(QByteArray, log);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const DatedRows days{first, last};
    const QStringList expected = whole_reading(log, days);
    QCOMPARE(scanned(dated_lines(log, days), days), expected);
    for (qsizetype split = 1; split < log.size(); ++split) {
        if (log[split - 1] != '\n')
            continue;
        QCOMPARE(scanned(dated_lines(log, days, {0, split}), days), expected);
    }
}

QTEST_GUILESS_MAIN(TestDatedLines)
#include "test_dated_lines.moc"
