// SPDX-License-Identifier: GPL-3.0-or-later
#include "refused_threads.h"
#include "tasklog/line_format.h"
#include "tasklog/line_scan.h"
#include "tasklog/task_table_model.h"

#include <QStringDecoder>
#include <QTest>

class TestLineFormat : public QObject {
    Q_OBJECT

private slots:
    void reader_data();
    void reader();
    void scan_at_word_boundaries_data();
    void scan_at_word_boundaries();
    void lines_not_utf8_passed_over_data();
    void lines_not_utf8_passed_over();
    void newest_lines_start_a_line_data();
    void newest_lines_start_a_line();
    void round_trip_data();
    void round_trip();
    void reading_in_parts_without_a_second_thread();
};

namespace {
QStringList loaded_lines(const QByteArray& bytes, const ParsedLog& log) {
    QStringList lines;
    for (const LineSpan& span : log.rows)
        lines << QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(
            bytes.sliced(span.offset, span.length));
    return lines;
}

// Everything a reading found, to compare readings split in different places.
QStringList reading(const QByteArray& bytes, const ParsedLog& log) {
    return loaded_lines(bytes, log)
           << QStringLiteral("laufend %1, übersprungen %2, ungültig %3, Zeilen %4, ganz %5")
                  .arg(log.running_row)
                  .arg(log.skipped_lines)
                  .arg(log.invalid_line.value_or(0))
                  .arg(log.lines)
                  .arg(log.rows_fill_bytes);
}
} // namespace

void TestLineFormat::reader_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("running_row");
    QTest::addColumn<int>("skipped_lines");
    QTest::addColumn<int>("invalid_line");

    const QString stopped =
        QStringLiteral("2026-12-14|09:15:02|10:02:44|0:47:42|Angebot|No Image|Stopped");
    const QString running = QStringLiteral("2026-12-14|10:05:10|||Rückruf|No Image|Running");
    const QByteArray s = stopped.toUtf8();
    const QByteArray r = running.toUtf8();

    QTest::newRow("empty file") << QByteArray() << QStringList() << -1 << 0 << 0;
    QTest::newRow("LF, CR LF and lone CR")
        << s + "\n" + r + "\r\n" + s + "\r" + r << QStringList{stopped, running, stopped, running}
        << 3 << 0 << 0;
    QTest::newRow("lone CR only, no break at the end")
        << s + "\r" + s + "\r\r" + r << QStringList{stopped, stopped, running} << 2 << 0 << 0;
    QTest::newRow("lone CRs before a later LF")
        << s + "\r" + r + "\r\r" + s + "\r\n" + r + "\n\r"
        << QStringList{stopped, running, stopped, running} << 3 << 0 << 0;
    QTest::newRow("blank lines are not data") << "\n  \n" + s + "\n\r\n\t\n"
                                              << QStringList{stopped} << -1 << 0 << 0;
    QTest::newRow("six and eight fields skipped")
        << "a|b|c|d|e|f\n" + s + "\na|b|c|d|e|f|g|h\n" + s + "|\r\n"
        << QStringList{stopped} << -1 << 3 << 0;
    QTest::newRow("seven empty fields are a row")
        << QByteArray("||||||\n") << QStringList{QStringLiteral("||||||")} << -1 << 0 << 0;
    QTest::newRow("outer spaces trimmed, inner kept")
        << QByteArray("  2026-12-14| 09:00:00 |||  Größe ändern |No Image|Stopped \t\n")
        << QStringList{QStringLiteral("2026-12-14| 09:00:00 |||  Größe ändern |No Image|Stopped")}
        << -1 << 0 << 0;
    QTest::newRow("non-breaking space at the end trimmed")
        << QByteArray("2026-12-14|09:00:00|||x|No Image|Stopped\xc2\xa0\n")
        << QStringList{QStringLiteral("2026-12-14|09:00:00|||x|No Image|Stopped")} << -1 << 0 << 0;
    QTest::newRow("later running line wins")
        << r + "\n" + s + "\n" + r + "\n"
        << QStringList{running, stopped, running} << 2 << 0 << 0;
    QTest::newRow("status in other case does not run")
        << QByteArray("2026-12-14|10:05:10|||x|No Image|running\n")
        << QStringList{QStringLiteral("2026-12-14|10:05:10|||x|No Image|running")} << -1 << 0 << 0;
    QTest::newRow("invalid UTF-8 stops reading") << s + "\n" + r + "\nab\xff|c\n" + s + "\n"
                                                 << QStringList{stopped, running} << 1 << 0 << 3;
    QTest::newRow("invalid UTF-8 after a skipped line") << "a|b\n" + s + "\r\n\xc3\x28|||||\r\n"
                                                        << QStringList{stopped} << -1 << 1 << 3;
    // Reading checks UTF-8 in blocks of many lines; this one is past the first.
    QTest::newRow("invalid UTF-8 far into lone CR lines")
        << (s + "\r").repeated(2000) + "\xff\r\n" + s << QStringList(2000, stopped) << -1 << 0
        << 2001;
    QTest::newRow("cut-off sequence at the end")
        << s + "\n" + QByteArray("x\xc3") << QStringList{stopped} << -1 << 0 << 2;
    // Kept like any other character, so that the row saves back unchanged.
    QTest::newRow("byte-order mark is not white space")
        << "\xef\xbb\xbf" + s + "\n\xef\xbb\xbf" + s + "\n"
        << QStringList{QStringLiteral("\uFEFF") + stopped, QStringLiteral("\uFEFF") + stopped} << -1
        << 0 << 0;
    QTest::newRow("encoded surrogate")
        << QByteArray("\xed\xa0\x80|||||\n") << QStringList() << -1 << 0 << 1;
}

void TestLineFormat::reader() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(int, running_row);
    QFETCH(int, skipped_lines);
    QFETCH(int, invalid_line);

    const ParsedLog log = parse_log(file);
    QCOMPARE(loaded_lines(file, log), rows);
    QCOMPARE(log.running_row, running_row);
    QCOMPARE(log.skipped_lines, skipped_lines);
    QCOMPARE(log.invalid_line.value_or(0), invalid_line);

    // A long log is read in two parts; wherever the second one starts, the
    // reading is the same.
    const QStringList whole = reading(file, log);
    const qsizetype step = std::max<qsizetype>(1, file.size() / 300);
    for (qsizetype split = 0; split <= file.size(); split += step) {
        const QStringList in_parts = reading(file, parse_log_split(file, split));
        QVERIFY2(
            in_parts == whole,
            qPrintable(QStringLiteral("geteilt bei %1: %2").arg(split).arg(in_parts.join(u" / "))));
    }

    // The window shows the newest lines before the whole log is read; each of
    // their rows must be one the whole reading ends with. Past an invalid
    // line the whole reading has no rows to compare with.
    for (qsizetype wanted = 0; wanted <= file.size(); wanted += step) {
        const qsizetype start = newest_lines_start(file, wanted);
        QCOMPARE(start == 0, wanted >= file.size());
        const QByteArray newest = file.sliced(start);
        QVERIFY(start == 0 || newest.size() <= wanted);
        const QStringList newest_rows = loaded_lines(newest, parse_log(newest));
        if (invalid_line == 0)
            QVERIFY2(rows.mid(rows.size() - newest_rows.size()) == newest_rows,
                     qPrintable(QStringLiteral("neueste %1 Bytes: %2")
                                    .arg(wanted)
                                    .arg(newest_rows.join(u" / "))));
    }
}

void TestLineFormat::scan_at_word_boundaries_data() {
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("two bytes") << QByteArray("\xc3\xa4");
    QTest::newRow("three bytes") << QByteArray("\xe2\x82\xac");
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80");
    QTest::newRow("several, around a separator") << QByteArray("\xc3\xa4\xe2\x82\xac|\xc3\x9f");
    QTest::newRow("lowest of two bytes") << QByteArray("\xc2\x80");
    QTest::newRow("lowest of three bytes") << QByteArray("\xe0\xa0\x80");
    QTest::newRow("lowest of four bytes") << QByteArray("\xf0\x90\x80\x80");
    QTest::newRow("just below the surrogates") << QByteArray("\xed\x9f\xbf");
    QTest::newRow("just above the surrogates") << QByteArray("\xee\x80\x80");
    QTest::newRow("noncharacter U+FFFF") << QByteArray("\xef\xbf\xbf");
    QTest::newRow("highest code point") << QByteArray("\xf4\x8f\xbf\xbf");
    QTest::newRow("stray continuation") << QByteArray("\x80");
    QTest::newRow("one continuation too many") << QByteArray("\xc3\xa4\xa4");
    QTest::newRow("overlong two bytes") << QByteArray("\xc1\xbf");
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x9f\xbf");
    QTest::newRow("overlong four bytes") << QByteArray("\xf0\x8f\xbf\xbf");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80");
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
    QTest::newRow("lead F5") << QByteArray("\xf5\x80\x80\x80");
    QTest::newRow("byte FF") << QByteArray("\xff");
    QTest::newRow("cut off by the end of the bytes") << QByteArray("\xf0\x9f\x98");
    QTest::newRow("cut off by a separator") << QByteArray("\xe2\x82|");
    QTest::newRow("cut off by a line feed") << QByteArray("\xf0\x9f\x98\n\xbf");
    QTest::newRow("cut off by a lone CR") << QByteArray("\xc3\r\xa4");
    QTest::newRow("valid before a break, invalid after it") << QByteArray("\xc3\xa4\r\n\xff");
}

// The scan marks 64 bytes at a time, the last ones padded, and a sequence
// may start in one block and end in the next: each text is checked at every
// place in a block, at the end of the bytes and with more of its line after
// it, against Qt's own check of the line.
void TestLineFormat::scan_at_word_boundaries() {
    QFETCH(QByteArray, text);
    for (const QByteArray& after : {QByteArray(), QByteArray("|No Image|Stopped\nnext line")}) {
        for (qsizetype place = 0; place < 2 * MARKED_BYTES; ++place) {
            const QByteArray bytes = QByteArray(place, 'x') + text + after;
            qsizetype end = 0;
            while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
                ++end;
            const QByteArrayView line = QByteArrayView(bytes).first(end);
            LineScan scan;
            scan_lines(bytes, 0, bytes.size(), [&scan](const LineScan& first) {
                scan = first;
                return false;
            });
            const QString where = QStringLiteral("an Stelle %1 in %2")
                                      .arg(place)
                                      .arg(QString::fromLatin1(bytes.toHex(' ')));
            QVERIFY2(scan.valid_utf8 == line.isValidUtf8(), qPrintable(where));
            if (!scan.valid_utf8)
                continue;
            QVERIFY2(scan.end == end, qPrintable(where));
            QVERIFY2(scan.separators == line.count(FIELD_SEPARATOR), qPrintable(where));
        }
    }
}

// The report reads on past a line that is not UTF-8; it counts the line by
// its number, as the numbering of a reading that stops there does.
void TestLineFormat::lines_not_utf8_passed_over_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<qsizetype>>("lines_not_utf8");
    QTest::addColumn<int>("skipped_lines");

    const QByteArray s = "2026-12-14|09:15:02|10:02:44|0:47:42|Angebot|No Image|Stopped";
    QTest::newRow("none") << s + "\n" + s << 2 << QList<qsizetype>() << 0;
    QTest::newRow("one in the middle, the rest read")
        << s + "\nab\xff|c\n" + s + "\n" << 2 << QList<qsizetype>{2} << 0;
    QTest::newRow("its CR LF is one break") << "\xe4|||||\r\n" + s + "\r\n\r\n" + s << 2
                                            << QList<qsizetype>{1} << 0;
    QTest::newRow("after lone CRs, and two in a row")
        << (s + "\r").repeated(100) + "\xff\r\xc3\x28\r" + s << 101 << QList<qsizetype>{101, 102}
        << 0;
    QTest::newRow("the last line, cut off") << "a|b\n" + s + "\nx\xc3" << 1 << QList<qsizetype>{3}
                                            << 1;
    QTest::newRow("seven fields that are not UTF-8")
        << s + "\n2026-12-14|09:15:02|10:02:44|0:47:42|Gr\xf6\xdf" "e|No Image|Stopped\n" + s << 2
        << QList<qsizetype>{2} << 0;
}

void TestLineFormat::lines_not_utf8_passed_over() {
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(QList<qsizetype>, lines_not_utf8);
    QFETCH(int, skipped_lines);

    const ParsedLog log = parse_log(file, NotUtf8::Skipped);
    QCOMPARE(log.rows.size(), rows);
    QCOMPARE(log.lines_not_utf8, lines_not_utf8);
    QCOMPARE(log.skipped_lines, skipped_lines);
    QCOMPARE(log.invalid_line, std::nullopt);
    // A save of these rows would lose the lines passed over.
    if (!lines_not_utf8.isEmpty())
        QVERIFY(!log.rows_fill_bytes);
    // Wherever the second half starts, the halves count the same lines.
    const qsizetype step = std::max<qsizetype>(1, file.size() / 300);
    for (qsizetype split = 0; split <= file.size(); split += step) {
        const ParsedLog in_halves = parse_log_split(file, split, NotUtf8::Skipped);
        QCOMPARE(loaded_lines(file, in_halves), loaded_lines(file, log));
        QCOMPARE(in_halves.lines_not_utf8, lines_not_utf8);
    }
}

void TestLineFormat::newest_lines_start_a_line_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QStringList>("rows");

    const QByteArray a = "2026-12-14|09:15:02|10:02:44|0:47:42|Angebot|No Image|Stopped";
    const QByteArray b = "2026-12-14|10:05:10|10:06:00|0:00:50|Rückruf|No Image|Stopped";
    const QByteArray c = "2026-12-14|11:00:00|||Größe ändern|No Image|Running";
    const auto row = [](const QByteArray& line) { return QString::fromUtf8(line); };

    QTest::newRow("cut inside a line: from the next one")
        << a + "\n" + b + "\n" + c + "\n"
        << int(b.size() + c.size()) << QStringList{row(c)};
    QTest::newRow("cut just after a line feed: from there")
        << a + "\n" + b + "\n" + c + "\n"
        << int(b.size() + c.size() + 2) << QStringList{row(b), row(c)};
    QTest::newRow("cut between CR and LF: after the LF")
        << a + "\r\n" + b + "\r\n" + c + "\r\n"
        << int(b.size() + c.size() + 5) << QStringList{row(b), row(c)};
    QTest::newRow("last line without a break")
        << a + "\n" + b + "\n" + c << int(b.size() + c.size() + 1) << QStringList{row(b), row(c)};
    QTest::newRow("lone CRs only: no line feed to start at")
        << a + "\r" + b + "\r" + c + "\r" << int(b.size() + c.size() + 2) << QStringList();
}

void TestLineFormat::newest_lines_start_a_line() {
    QFETCH(QByteArray, file);
    QFETCH(int, wanted);
    QFETCH(QStringList, rows);

    const qsizetype start = newest_lines_start(file, wanted);
    QVERIFY(start > 0);
    const QByteArray newest = file.sliced(start);
    const ParsedLog parsed = parse_log(newest);
    QCOMPARE(loaded_lines(newest, parsed), rows);
    // The newest running line is the last row here.
    QCOMPARE(parsed.running_row, rows.size() - 1);
}

void TestLineFormat::round_trip_data() {
    QTest::addColumn<QList<TaskEntry>>("entries");
    QTest::newRow("empty table") << QList<TaskEntry>{};
    QTest::newRow("umlauts, empty fields, spaces, running and stopped") << QList<TaskEntry>{
        {"2026-12-14", "09:15:02", "10:02:44", "0:47:42", "Angebot schreiben", "No Image",
         "Stopped"},
        {"2026-12-14", " 10:00:00", "", "", "  Größe ändern: 東京 ✓  ", " No Image ", "Running"},
        {"", "", "", "", "", "", ""},
    };
}

void TestLineFormat::round_trip() {
    QFETCH(QList<TaskEntry>, entries);
    TaskTableModel saved;
    for (const TaskEntry& entry : entries)
        saved.append_entry(entry);
    const QByteArray bytes = saved.log_bytes().toByteArray();
    if (entries.isEmpty())
        QCOMPARE(bytes.size(), 0);

    const ParsedLog log = parse_log(bytes);
    TaskTableModel loaded;
    loaded.replace_lines(PageBuffer(bytes), log);
    QCOMPARE(loaded.rowCount(), entries.size());
    for (int row = 0; row < entries.size(); ++row)
        QCOMPARE(loaded.entry(row), entries.at(row));
    QCOMPARE(loaded.log_bytes().toByteArray(), bytes);
}

// Reading in two parts needs a thread; without one the log is read whole in
// one part, never cut short and never aborting the program.
void TestLineFormat::reading_in_parts_without_a_second_thread() {
    const QByteArray file = QByteArray("2026-12-14|09:15:02|10:02:44|0:47:42|Angebot|No Image|"
                                       "Stopped\r\n")
                                .repeated(50) +
                            "2026-12-14|10:05:10|||Rückruf|No Image|Running\n";
    const QStringList whole = reading(file, parse_log_split(file, file.size()));
    QCOMPARE(without_threads(
                 [&] { return reading(file, parse_log_split(file, file.size() / 2)) == whole; }),
             QString());
}

QTEST_GUILESS_MAIN(TestLineFormat)
#include "test_line_format.moc"
