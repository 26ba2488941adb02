// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_fixture.h"
#include "workbook_reading.h"

#include <QFileInfo>
#include <clocale>

// pensumo-bericht --arbeitszeit as a function: the record as text and CSV
// over the fixture logs against tests/report/expected, the patterns that
// match nothing named by their settings lines, and the sheet as a
// spreadsheet reads it.
class TestReportWorktime : public QObject, protected ReportFolder {
    Q_OBJECT

private slots:
    void init() { enter(); }
    void cleanup() { leave(); }
    void records_data();
    void records();
    void patterns_that_match_nothing_named_where_they_stand();
    void sheet_read_back_data();
    void sheet_read_back();
};

namespace {

const QString WEEK_FROM = QStringLiteral("--von=05.01.2026");
const QString WEEK_TO = QStringLiteral("--bis=11.01.2026");
// Sunday afternoon, while the entry begun at 14:00 runs.
const QDateTime SUNDAY_CLOCK(QDate(2026, 1, 11), QTime(15, 30, 30));

QStringList week_in(const QString& state) {
    return {QStringLiteral("--arbeitszeit"), WEEK_FROM,
            WEEK_TO,                         QStringLiteral("--bundesland=") + state,
            QStringLiteral("--pause=Mittagspause"), QStringLiteral("--urlaub=Urlaub"),
            QStringLiteral("--krank=Krank*")};
}

} // namespace

void TestReportWorktime::records_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    // After the line that names the file read.
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("a week in Bavaria: a break kept and one broken, Epiphany, leave, sickness, "
                  "a Sunday with a running entry")
        << "arbeitszeit.log" << week_in(QStringLiteral("BY")) << SUNDAY_CLOCK
        << "worktime-week-bavaria.txt" << QByteArray();
    QTest::newRow("the same week in Berlin, where Epiphany has its Soll, as CSV")
        << "arbeitszeit.log" << week_in(QStringLiteral("be")) + QStringList{QStringLiteral("--csv")}
        << SUNDAY_CLOCK << "worktime-week-berlin.csv" << QByteArray();
    QTest::newRow("a negative balance carried in, Friday's own Soll, no state, no patterns")
        << "arbeitszeit.log"
        << QStringList{QStringLiteral("--arbeitszeit"), WEEK_FROM, WEEK_TO,
                       QStringLiteral("--soll=freitag=6:00"), QStringLiteral("--soll=7:30"),
                       QStringLiteral("--saldo-vortrag=-3:15")}
        << SUNDAY_CLOCK << "worktime-carried.txt" << QByteArray();
    QTest::newRow("an employee's month: a holiday, two days of leave, a long day, one without "
                  "a break, a balance carried in")
        << "arbeitsmonat.log"
        << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--von=01.06.2026"),
                       QStringLiteral("--bis=30.06.2026"), QStringLiteral("--bundesland=BY"),
                       QStringLiteral("--pause=Mittagspause"), QStringLiteral("--urlaub=Urlaub"),
                       QStringLiteral("--saldo-vortrag=12:30")}
        << at(2026, 7, 1) << "worktime-month.txt" << QByteArray();
    QTest::newRow("a range open at its end stops at the last entry, as CSV")
        << "arbeitsmonat.log"
        << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--von=25.06.2026"),
                       QStringLiteral("--csv")}
        << at(2026, 7, 1) << "worktime-open-range.csv" << QByteArray();
}

void TestReportWorktime::records() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, arguments);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QFETCH(QByteArray, err);
    copy_fixture(fixture);
    const ReportResult result = run(arguments, now);
    compare_with_expected(result.out, expected);
    QCOMPARE(result.err, "pensumo-bericht: Protokoll: " +
                             QDir::current().absoluteFilePath(QStringLiteral("tasks_log.tmp")).toUtf8() +
                             '\n' + err);
    QCOMPARE(result.exit_code, EXIT_REPORTED);
}

// A settings line's pattern that matches nothing is named with its line, one
// the command line gave with its option; a pattern that matches an entry of
// the week before the range alone matches nothing in it.
void TestReportWorktime::patterns_that_match_nothing_named_where_they_stand() {
    copy_fixture(QStringLiteral("arbeitszeit.log"));
    QVERIFY(QDir().mkpath(QFileInfo(SETTINGS_FILE).path()));
    write_file(SETTINGS_FILE, "# Arbeitszeit\npause = Mittagspause\nkrank = Krank*\n"
                              "urlaub = Urlaub\nurlaub = Sonderurlaub\n"
                              "pause = Projekt Atlas\n");
    settings = QFile::encodeName(folder->filePath(SETTINGS_FILE)).toStdString();
    const ReportResult result = run(
        {QStringLiteral("--arbeitszeit"), QStringLiteral("--von=06.01.2026"), WEEK_TO,
         QStringLiteral("--krank=Kur*")},
        SUNDAY_CLOCK);
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    const QByteArray shown = folder->filePath(SETTINGS_FILE).toUtf8();
    const QByteArray place = "pensumo-bericht: Einstellungen „" + shown + "“, Zeile ";
    const QByteArray nothing = " trifft im Zeitraum keinen Eintrag.\n";
    QCOMPARE(result.err.sliced(result.err.indexOf("\n", result.err.indexOf(shown)) + 1),
             place + "2: Das Muster „Mittagspause“ bei pause" + nothing + place +
                 "5: Das Muster „Sonderurlaub“ bei urlaub" + nothing +
                 "pensumo-bericht: Das Muster „Kur*“ bei --krank" + nothing);
}

namespace {

// "Sheet!A1" to the cell's type and value as openpyxl reads them, durations
// as seconds; "Sheet printed" to its print settings; "sheets" to the names.
QHash<QString, QString> spreadsheet_cells(const QString& workbook) {
    QHash<QString, QString> cells;
    for (const QStringList& fields : workbook_lines(workbook)) {
        if (fields.value(0) == QLatin1String("error"))
            return {{fields[0], fields.value(1)}};
        if (fields.value(0) == QLatin1String("sheet"))
            cells[QStringLiteral("sheets")] += fields[1] + u';';
        else if (fields.value(0) == QLatin1String("print"))
            cells[fields[1] + QStringLiteral(" printed")] = fields.mid(2, 3).join(u' ');
        else if (fields.value(0) == QLatin1String("cell"))
            cells[fields[1] + u'!' + fields[2]] = fields[3] + u' ' + fields[4];
    }
    return cells;
}

const QString SHEET = QStringLiteral("Arbeitszeit");

QString cell(const QHash<QString, QString>& cells, char column, int row) {
    return cells.value(SHEET + u'!' + QLatin1Char(column) + QString::number(row));
}

// The first row from `from` on whose column A holds `text`; 0 for none.
int row_of(const QHash<QString, QString>& cells, const QString& text, int from = 1) {
    for (int row = from; row < 500; ++row)
        if (cell(cells, 'A', row) == QStringLiteral("s ") + text)
            return row;
    return 0;
}

// The seconds of a duration (which openpyxl reads as a time span, "d") or a
// count ("n"); nothing for a text, an empty cell or a date.
std::optional<qint64> seconds_at(const QHash<QString, QString>& cells, char column, int row) {
    const QString value = cell(cells, column, row);
    bool number = false;
    const qint64 seconds = value.sliced(std::min(value.size(), qsizetype(2))).toLongLong(&number);
    if (!number || !(value.startsWith(QStringLiteral("d ")) || value.startsWith(QStringLiteral("n "))))
        return std::nullopt;
    return seconds;
}

} // namespace

void TestReportWorktime::sheet_read_back_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("days");
    QTest::addColumn<qint64>("carried");
    // Under the people's locale, whose decimal comma must not reach the file,
    // and under C.
    for (const QByteArray locale : {"de_DE.UTF-8", "C"}) {
        QTest::addRow("the week in Bavaria with a running entry, %s", locale.constData())
            << locale << "arbeitszeit.log" << week_in(QStringLiteral("BY")) << SUNDAY_CLOCK << 7
            << qint64(0);
        QTest::addRow("the month with a negative balance carried in, %s", locale.constData())
            << locale << "arbeitsmonat.log"
            << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--monat"),
                           QStringLiteral("--bundesland=BY"), QStringLiteral("--urlaub=Urlaub"),
                           QStringLiteral("--saldo-vortrag=-3:15")}
            << at(2026, 6, 30, 18) << 30 << qint64(-(3 * 3600 + 15 * 60));
    }
}

// What a person who checks the record sums: every day has its Pausen,
// Arbeitszeit, Soll and Saldo as numbers, the row Gesamt holds their sums,
// the days with work are counted, and the new balance is the carried one
// plus the range's. The sheet stands alone, upright on A4.
void TestReportWorktime::sheet_read_back() {
    QFETCH(QByteArray, locale);
    QFETCH(QString, fixture);
    QFETCH(QStringList, arguments);
    QFETCH(QDateTime, now);
    QFETCH(int, days);
    QFETCH(qint64, carried);
    copy_fixture(fixture);
    const QByteArray locale_before = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, locale.constData()), "the locale is not installed");
    const ReportResult result =
        run(arguments + QStringList{QStringLiteral("--xlsx=arbeitszeit.xlsx")}, now);
    std::setlocale(LC_ALL, locale_before.constData());
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    const QHash<QString, QString> cells = spreadsheet_cells(QStringLiteral("arbeitszeit.xlsx"));
    QVERIFY2(!cells.contains(QStringLiteral("error")), qPrintable(cells.value("error")));
    QCOMPARE(cells.value(QStringLiteral("sheets")), SHEET + u';');
    QCOMPARE(cells.value(SHEET + QStringLiteral(" printed")), QStringLiteral("portrait 9 1"));

    const int heading = row_of(cells, QStringLiteral("Datum"));
    const int total = row_of(cells, QStringLiteral("Gesamt"), heading);
    QVERIFY(heading > 0);
    QCOMPARE(total - heading - 1, days);
    int worked = 0;
    for (const char column : {'E', 'F', 'G', 'H'}) {
        qint64 sum = 0;
        for (int row = heading + 1; row < total; ++row) {
            const std::optional<qint64> seconds = seconds_at(cells, column, row);
            QVERIFY2(seconds, qPrintable(QStringLiteral("%1%2: %3")
                                             .arg(QLatin1Char(column))
                                             .arg(row)
                                             .arg(cell(cells, column, row))));
            sum += *seconds;
            worked += column == 'F' && *seconds > 0;
        }
        QCOMPARE(seconds_at(cells, column, total), std::optional(sum));
    }
    QCOMPARE(seconds_at(cells, 'F', row_of(cells, QStringLiteral("Tage mit Arbeit"), total)),
             std::optional(qint64(worked)));
    const int new_balance = row_of(cells, QStringLiteral("Saldo neu"), total);
    QCOMPARE(new_balance > 0, carried != 0);
    if (new_balance > 0)
        QCOMPARE(seconds_at(cells, 'H', new_balance),
                 std::optional(*seconds_at(cells, 'H', total) + carried));
    QVERIFY(row_of(cells, QStringLiteral("Datum, Unterschrift Arbeitnehmer"), total) > 0);
}

QTEST_GUILESS_MAIN(TestReportWorktime)
#include "test_report_worktime.moc"
