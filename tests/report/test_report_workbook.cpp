// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/output_file.h"
#include "report_fixture.h"
#include "workbook_reading.h"

#include <clocale>
#include <cmath>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <tuple>

// The workbook as a spreadsheet reads it back, its columns summed and its
// amounts multiplied out, workbooks refused over what stands under their name,
// and the output written only into its own file and folder.
class TestReportWorkbook : public QObject, protected ReportFolder {
    Q_OBJECT

private slots:
    void init() { enter(); }
    void cleanup() { leave(); }
    void workbook_as_a_spreadsheet_reads_it_data();
    void workbook_as_a_spreadsheet_reads_it();
    void workbook_columns_add_up_data();
    void workbook_columns_add_up();
    void workbook_not_written_data();
    void workbook_not_written();
    void output_written_only_into_its_own_file_data();
    void output_written_only_into_its_own_file();
    void writers_folder_reached_only_by_itself_data();
    void writers_folder_reached_only_by_itself();
};

namespace {

// "Sheet!A1" to the cell's type, value and number format as openpyxl reads
// them, "Sheet" to its frozen cell and autofilter, both "-" when unset, and
// "Sheet printed" to its orientation, paper size (9 is A4), pages wide and
// high, rows atop every page, the page header's left and right and the
// footer's centre.
QHash<QString, QString> spreadsheet_cells(const QString& workbook) {
    QHash<QString, QString> cells;
    for (const QStringList& fields : workbook_lines(workbook)) {
        if (fields.value(0) == QLatin1String("error"))
            return {{fields[0], fields.value(1)}};
        if (fields.value(0) == QLatin1String("sheet"))
            cells[fields[1]] = fields.mid(2).join(u' ');
        else if (fields.value(0) == QLatin1String("print"))
            cells[fields[1] + QStringLiteral(" printed")] =
                fields.mid(2).join(QStringLiteral(" / "));
        else if (fields.value(0) == QLatin1String("cell"))
            cells[fields[1] + u'!' + fields[2]] = fields.mid(3).join(u' ');
    }
    return cells;
}

} // namespace

void TestReportWorkbook::workbook_as_a_spreadsheet_reads_it_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QDateTime>("now");
    // "Sheet!A1 | type value format", "Sheet | frozen autofilter" or "Sheet
    // printed | ...": type n is a number, s text, d a date, time or duration
    // (value in seconds).
    QTest::addColumn<QStringList>("expected");

    // Under the people's locale, whose decimal comma must not reach the file,
    // and under C.
    const auto add_row = [](const char* name, const char* fixture, const QStringList& arguments,
                            const QDateTime& now, const QStringList& expected) {
        for (const QByteArray locale : {"de_DE.UTF-8", "C"})
            QTest::addRow("%s, %s", name, locale.constData())
                << locale << QString::fromUtf8(fixture) << arguments << now << expected;
    };
    add_row("across the year's end, rounded to 15 minutes", "jahreswechsel.log",
            QStringList{QStringLiteral("--bis=2027-12-31"), QStringLiteral("--runden=15")},
            at(2027, 1, 1),
            QStringList{
                "Einträge | A4 A3:I11",
                "Einträge printed | landscape / 9 / 1 / 0 / $1:$3 / Zeitraum: bis 31.12.2027 / "
                "&A / Seite &P von &N",
                "Einträge!A3 | s Datum General",
                "Einträge!E3 | s Zeit ohne Rundung General",
                "Einträge!A5 | d 2026-12-28 dd.mm.yyyy",
                "Einträge!B6 | d 23:30:00 hh:mm:ss",
                "Einträge!C6 | d 00:45:00 hh:mm:ss",
                "Einträge!D6 | d 4500 [h]:mm:ss",
                "Einträge!D7 | d 1800 [h]:mm:ss",
                "Einträge!E7 | d 1200 [h]:mm:ss",
                "Einträge!F7 | n 0.5 0.00",
                "Einträge!H7 | s Nachgetragen General",
                "Einträge!D8 | d 98100 [h]:mm:ss",
                "Einträge!F8 | n 27.25 0.00",
                "Einträge!D9 | d -10 [h]:mm:ss",
                "Einträge!I9 | s negativ General",
                "Einträge!H10 | s Angebot Müller General",
                "Woche | B1 -",
                "Woche printed | landscape / 9 / 1 / 0 / $1:$2 / Zeitraum: bis 31.12.2027 / &A / "
                "Seite &P von &N",
                "Woche!A1 | s Zeitraum: bis 31.12.2027 General",
                "Woche!A2 | s Jeder Eintrag ist auf volle 15 Minuten aufgerundet. General",
                "Woche!A4 | s KW 52/2026 General",
                "Woche!H4 | s So 27.12. General",
                "Woche!A8 | s KW 53/2026 General",
                "Woche!B8 | s Mo 28.12. General",
                "Woche!F8 | s Fr 01.01. General",
                "Woche!A9 | s Inventur General",
                "Woche!E9 | d 98100 [h]:mm:ss",
                "Woche!A10 | s Angebot Müller General",
                "Woche!B10 | d 5400 [h]:mm:ss",
                "Woche!H10 | d 3600 [h]:mm:ss",
                "Woche!I10 | d 9000 [h]:mm:ss",
                "Woche!J8 | s Stunden General",
                "Woche!J10 | n 2.5 0.00",
                "Woche!J13 | n 0 0.00",
                "Woche!K13 | s negativ General",
                "Woche!A14 | s Summe General",
                "Woche!B14 | d 11700 [h]:mm:ss",
                "Woche!I14 | d 113390 [h]:mm:ss",
                "Woche!J14 | n 31.5 0.00",
                "Woche!A16 | s KW 1/2027 General",
                "Woche!A20 | s Gesamt General",
                "Woche!I20 | d 119690 [h]:mm:ss",
                "Woche!J20 | n 33.25 0.00",
                "Woche!I21 | d 118370 [h]:mm:ss",
                "Nach Text | A4 -",
                "Nach Text printed | landscape / 9 / 1 / 0 / $1:$3 / Zeitraum: bis 31.12.2027 / "
                "&A / Seite &P von &N",
                "Nach Text!A4 | s Inventur General",
                "Nach Text!B4 | n 1 General",
                "Nach Text!C4 | d 98100 [h]:mm:ss",
                "Nach Text!D4 | d 97380 [h]:mm:ss",
                "Nach Text!A11 | s Gesamt General",
                "Nach Text!B11 | n 8 General",
                "Nach Text!C11 | d 119690 [h]:mm:ss",
                "Nach Text!E11 | n 33.25 0.00",
            });
    add_row("billed per text and day: each sheet's head, entries as worked", "abrechnung.log",
            QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--ohne=mittagspause"),
                        QStringLiteral("--runden=15"), QStringLiteral("--runden-je=text-und-tag"),
                        QStringLiteral("--satz=85"), QStringLiteral("--satz=Kunde Müller=95")},
            at(2026, 12, 16),
            QStringList{
                "Einträge | A6 A5:H12",
                "Einträge printed | landscape / 9 / 1 / 0 / $1:$5 / Zeitraum: ab 14.12.2026 / "
                "&A / Seite &P von &N",
                "Einträge!A2 | s Jeder Text ist je Tag auf volle 15 Minuten aufgerundet. General",
                "Einträge!A3 | s Auswahl: ohne „mittagspause“. General",
                "Einträge!A4 | s Stundensatz: 85,00 €, für „Kunde Müller“ 95,00 €. General",
                "Einträge!D5 | s Zeit General",
                "Einträge!E5 | s Stunden General",
                "Einträge!F5 | s Gruppe General",
                "Einträge!D6 | d 4128 [h]:mm:ss",
                "Einträge!E6 | n 1.146666666666667 0.00",
                "Einträge!F6 | s Kunde Müller General",
                "Einträge!G6 | s Kunde Müller: Angebot General",
                "Einträge!F12 | s Kunde Weber General",
                "Woche printed | landscape / 9 / 1 / 0 / $1:$4 / Zeitraum: ab 14.12.2026 / &A / "
                "Seite &P von &N",
                "Woche!A3 | s Auswahl: ohne „mittagspause“. General",
                "Woche!A4 | s Stundensatz: 85,00 €, für „Kunde Müller“ 95,00 €. General",
                "Woche!A6 | s KW 51/2026 General",
                "Nach Text printed | landscape / 9 / 1 / 0 / $1:$5 / Zeitraum: ab 14.12.2026 / "
                "&A / Seite &P von &N",
                "Nach Text!A4 | s Stundensatz: 85,00 €, für „Kunde Müller“ 95,00 €. General",
                "Nach Text!A6 | s Kunde Müller: Angebot General",
                "Nach Text!E6 | n 3.75 0.00",
                "Nach Text!F6 | n 356.25 #,##0.00\\ [$€-407]",
                "Nach Gruppe printed | landscape / 9 / 1 / 0 / $1:$5 / Zeitraum: ab 14.12.2026 / "
                "&A / Seite &P von &N",
                "Nach Gruppe!A3 | s Auswahl: ohne „mittagspause“. General",
                "Nach Gruppe!A4 | s Stundensatz: 85,00 €, für „Kunde Müller“ 95,00 €. General",
            });
    add_row("texts that begin like formulas stay text", "formeln.log",
            QStringList{QStringLiteral("--heute")}, at(2026, 12, 14),
            QStringList{
                "Einträge | A2 A1:H6",
                "Einträge!G2 | s =HYPERLINK(\"http://example.org\";\"Klick\") General",
                "Einträge!G3 | s +49 30 123456 anrufen General",
                "Einträge!G4 | s -Rabatt für Jürgen prüfen General",
                "Einträge!G5 | s @Müller: Rückfrage General",
                "Einträge!B6 | s =1+1 General",
                "Einträge!C6 | d 12:00:00 hh:mm:ss",
                "Woche!A4 | s =HYPERLINK(\"http://example.org\";\"Klick\") General",
                "Nach Text!A2 | s =HYPERLINK(\"http://example.org\";\"Klick\") General",
                "Nach Text!D7 | n 2.25 0.00",
            });
    add_row("the running entry up to a fixed clock, without an end", "laufend.log",
            QStringList{QStringLiteral("--heute")}, at(2027, 1, 1, 11, 15, 30),
            QStringList{
                "Einträge!B3 | d 10:00:00 hh:mm:ss",
                "Einträge!C3 | -",
                "Einträge!D3 | d 4530 [h]:mm:ss",
                "Einträge!E3 | n 1.258333333333333 0.00",
                "Einträge!H3 | s läuft General",
                "Woche!F4 | d 9930 [h]:mm:ss",
                "Woche!J4 | n 2.76 0.00",
                "Woche!K4 | s läuft General",
                "Woche printed | landscape / 9 / 1 / 0 / $1:$1 / Zeitraum: Freitag, 01.01.2027 / "
                "&A / Seite &P von &N",
                "Nach Text!E2 | s läuft General",
            });
    add_row("texts as they stand, days before March 1900 as text", "grenzfaelle.log",
            QStringList{QStringLiteral("--bis=1900-12-31")}, at(2026, 12, 14),
            QStringList{
                "Einträge | A2 A1:H8",
                "Einträge!A2 | s 31.12.1899 General",
                "Einträge!A3 | s 01.01.1900 General",
                "Einträge!A4 | s 28.02.1900 General",
                "Einträge!A5 | d 1900-03-01 dd.mm.yyyy",
                "Einträge!G6 | s Zeilenende _x000D_ als Text General",
                "Einträge!G7 | s _x005F_x000D_ und _X000D_ und _x00e4 General",
                "Einträge!G8 | s Keine Zeichen: \\ufffe und \\uffff General",
                "Woche!A14 | s Zeilenende _x000D_ als Text General",
                "Nach Text!A7 | s _x005F_x000D_ und _X000D_ und _x00e4 General",
            });
}

// Read back by the same library a spreadsheet script would use, so that the
// types and formats are what a spreadsheet sees, not what was meant. An older
// file of the name is replaced whole.
void TestReportWorkbook::workbook_as_a_spreadsheet_reads_it() {
    QFETCH(QByteArray, locale);
    QFETCH(QString, fixture);
    QFETCH(QStringList, arguments);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, expected);
    copy_fixture(fixture);
    write_file(QStringLiteral("bericht.xlsx"), "eine ältere Datei");

    const QByteArray locale_before = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, locale.constData()), "the locale is not installed");
    const ReportResult result =
        run(arguments + QStringList{QStringLiteral("--xlsx=bericht.xlsx")}, now);
    std::setlocale(LC_ALL, locale_before.constData());
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.endsWith("pensumo-bericht: Arbeitsmappe: " +
                                 QDir(folder->path()).filePath("bericht.xlsx").toUtf8() + '\n'),
             result.err.constData());
    QCOMPARE(folder_entries(), (QStringList{QStringLiteral("bericht.xlsx"),
                                            QString::fromLatin1(LOG_FILE_NAME)}));
    const QHash<QString, QString> cells = spreadsheet_cells(QStringLiteral("bericht.xlsx"));
    QVERIFY2(!cells.contains(QStringLiteral("error")), qPrintable(cells.value("error")));
    for (const QString& cell : expected) {
        const QString name = cell.section(QStringLiteral(" | "), 0, 0);
        QCOMPARE(name + QStringLiteral(" | ") + cells.value(name, QStringLiteral("-")), cell);
    }
}

namespace {

const QString AMOUNT_FORMAT = QStringLiteral("#,##0.00\\ [$€-407]");

struct CellValue {
    // In the cell's own unit: seconds for a duration or hours, cents for an
    // amount, else the number itself.
    qint64 units = 0;
    double value = 0;
    QString format;
};

// A number as read back; nothing for an empty cell or a text.
std::optional<CellValue> number_at(const QHash<QString, QString>& cells, const QString& sheet,
                                   int column, int row) {
    const QString name = sheet + u'!' + QChar(u'A' + column) + QString::number(row);
    const QStringList read = cells.value(name).split(u' ');
    if (read.size() < 3 || (read[0] != u"n" && read[0] != u"d"))
        return std::nullopt;
    const double value = read[1].toDouble();
    const QString format = read.mid(2).join(u' ');
    const double per_unit = format == u"0.00" ? 3600 : format == AMOUNT_FORMAT ? 100 : 1;
    return CellValue{qint64(std::llround(value * per_unit)), value, format};
}

int row_of(const QHash<QString, QString>& cells, const QString& sheet, const QString& text,
           int from = 1) {
    for (int row = from; row < 1000; ++row)
        if (cells.value(sheet + QStringLiteral("!A") + QString::number(row)) ==
            QStringLiteral("s ") + text + QStringLiteral(" General"))
            return row;
    return 0;
}

// Each number of `total_row` is the sum of the numbers of its column in the
// rows from `first` to `last`: in the cell's unit exactly, and as a
// spreadsheet adds the stored numbers.
void column_sums_equal(const QHash<QString, QString>& cells, const QString& sheet,
                       const QList<int>& rows, int total_row) {
    for (int column = 0; column < 12; ++column) {
        const std::optional<CellValue> total = number_at(cells, sheet, column, total_row);
        if (!total)
            continue;
        qint64 units = 0;
        double value = 0;
        for (const int row : rows)
            if (const std::optional<CellValue> cell = number_at(cells, sheet, column, row)) {
                QCOMPARE(cell->format, total->format);
                units += cell->units;
                value += cell->value;
            }
        const QString where = sheet + u' ' + QChar(u'A' + column) + QString::number(total_row);
        QVERIFY2(units == total->units, qPrintable(where));
        QVERIFY2(std::abs(value - total->value) <= 1e-9 * std::max(1.0, std::abs(value)),
                 qPrintable(where));
    }
}

// The first column headed so in the row of the sheet's headings, the first
// that holds "Stunden", under the rows that name what the report counts.
int column_of(const QHash<QString, QString>& cells, const QString& sheet, const QString& heading) {
    const auto in_row = [&](int row, const QString& text) {
        for (int column = 0; column < 12; ++column)
            if (cells.value(sheet + u'!' + QChar(u'A' + column) + QString::number(row)) ==
                QStringLiteral("s ") + text + QStringLiteral(" General"))
                return column;
        return -1;
    };
    for (int row = 1; row < 10; ++row)
        if (in_row(row, QStringLiteral("Stunden")) >= 0)
            return in_row(row, heading);
    return -1;
}

// The row under the sheet's headings.
int first_line(const QHash<QString, QString>& cells, const QString& sheet) {
    for (int row = 1; row < 10; ++row)
        for (int column = 0; column < 12; ++column)
            if (cells.value(sheet + u'!' + QChar(u'A' + column) + QString::number(row)) ==
                QStringLiteral("s Stunden General"))
                return row + 1;
    return 0;
}

// Each line's amount is its hours as shown times the rate, to the cent: the
// amount stands right of the hours in every block of columns. Sums are the
// sums of their lines, which column_sums_equal checks.
void amounts_multiply_out(const QHash<QString, QString>& cells, const QString& sheet, qint64 rate) {
    int checked = 0;
    for (int row = 1; row < 1000; ++row) {
        const QString name = cells.value(sheet + QStringLiteral("!A") + QString::number(row));
        if (name == u"s Summe General" || name == u"s Gesamt General")
            continue;
        for (int column = 0; column + 1 < 12; ++column) {
            const std::optional<CellValue> hours = number_at(cells, sheet, column, row);
            const std::optional<CellValue> amount = number_at(cells, sheet, column + 1, row);
            if (!hours || !amount || hours->format != u"0.00" || amount->format != AMOUNT_FORMAT)
                continue;
            const qint64 hundredths = std::llround(hours->value * 100);
            QVERIFY2(std::abs(hours->value * 100 - double(hundredths)) < 1e-6,
                     qPrintable(sheet + QStringLiteral(": hours not as shown in row ") +
                                QString::number(row)));
            QCOMPARE(amount->units, std::llround(double(hundredths * rate) / 100));
            ++checked;
        }
    }
    QVERIFY2(checked > 0, qPrintable(sheet));
}

QList<int> rows_between(int first, int last) {
    QList<int> rows;
    for (int row = first; row <= last; ++row)
        rows << row;
    return rows;
}

} // namespace

void TestReportWorkbook::workbook_columns_add_up_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QDateTime>("now");
    // In cents an hour, as --satz gives it.
    QTest::addColumn<qint64>("rate");
    const QDateTime clock = at(2026, 12, 15, 8, 16, 40);
    QTest::newRow("hours without rounding, where each rounded alone would not add up")
        << "hundertstel.log" << QStringList{QStringLiteral("--satz=85,55")} << clock
        << qint64(8555);
    QTest::newRow("each entry rounded, amounts of groups and of a text without one")
        << "kunden.log" << QStringList{QStringLiteral("--runden=15"), QStringLiteral("--satz=85.5")}
        << clock << qint64(8550);
    QTest::newRow("rounded per text and day, the running entry and a negative one")
        << "stufen.log"
        << QStringList{QStringLiteral("--runden=6"), QStringLiteral("--runden-je=text-und-tag"),
                       QStringLiteral("--satz=99,99")}
        << clock << qint64(9999);
    QTest::newRow("rounded per day")
        << "stufen.log"
        << QStringList{QStringLiteral("--runden=15"), QStringLiteral("--runden-je=tag"),
                       QStringLiteral("--satz=85")}
        << clock << qint64(8500);
    QTest::newRow("times off the grid of hundredths, rounded per text and day")
        << "abrechnung.log"
        << QStringList{QStringLiteral("--runden=15"), QStringLiteral("--runden-je=text-und-tag"),
                       QStringLiteral("--satz=85")}
        << clock << qint64(8500);
    QTest::newRow("times off the grid of hundredths, without rounding")
        << "abrechnung.log" << QStringList{QStringLiteral("--satz=85")} << clock << qint64(8500);
}

// What a person who bills from the workbook sums and checks: every column of
// numbers of "Nach Text" and "Nach Gruppe" adds up to its total, the times of
// "Einträge" to the time of "Nach Text" that they show (rounded only where
// each entry is), in "Woche" each week's rows to its sum and the weeks' sums
// to the grand total, and every line's amount is its hours times the rate.
void TestReportWorkbook::workbook_columns_add_up() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, arguments);
    QFETCH(QDateTime, now);
    QFETCH(qint64, rate);
    copy_fixture(fixture);
    const ReportResult result =
        run(arguments + QStringList{QStringLiteral("--von=2026-12-14"),
                                    QStringLiteral("--xlsx=bericht.xlsx")},
            now);
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    const QHash<QString, QString> cells = spreadsheet_cells(QStringLiteral("bericht.xlsx"));
    QVERIFY2(!cells.contains(QStringLiteral("error")), qPrintable(cells.value("error")));

    for (const QString& sheet : {QStringLiteral("Nach Text"), QStringLiteral("Nach Gruppe")}) {
        const int total = row_of(cells, sheet, QStringLiteral("Gesamt"));
        QVERIFY(total > first_line(cells, sheet));
        column_sums_equal(cells, sheet, rows_between(first_line(cells, sheet), total - 1), total);
        amounts_multiply_out(cells, sheet, rate);
    }
    const QString texts = QStringLiteral("Nach Text");
    const int texts_total = row_of(cells, texts, QStringLiteral("Gesamt"));
    const qint64 entries = number_at(cells, texts, 1, texts_total)->units;
    const auto total_of = [&](const QString& heading) {
        return *number_at(cells, texts, column_of(cells, texts, heading), texts_total);
    };
    QCOMPARE(total_of(QStringLiteral("Stunden")).format, QStringLiteral("0.00"));
    QCOMPARE(total_of(QStringLiteral("Betrag")).format, AMOUNT_FORMAT);
    // Entries rounded together show their exact times.
    const QString options = arguments.join(u' ');
    const bool shown_exact = options.contains(QStringLiteral("--runden-je"));
    const QString entries_sheet = QStringLiteral("Einträge");
    const int first_entry = first_line(cells, entries_sheet);
    for (const QString& heading : {QStringLiteral("Zeit"), QStringLiteral("Stunden")}) {
        qint64 seconds = 0;
        for (int row = first_entry; row < first_entry + entries; ++row)
            seconds +=
                number_at(cells, entries_sheet, column_of(cells, entries_sheet, heading), row)
                    ->units;
        QCOMPARE(seconds, total_of(shown_exact ? QStringLiteral("Zeit ohne Rundung")
                                               : QStringLiteral("Zeit"))
                              .units);
    }

    const QString week = QStringLiteral("Woche");
    QList<int> week_sums;
    for (int heading = row_of(cells, week, QStringLiteral("KW 51/2026")); heading > 0;
         heading = row_of(cells, week, QStringLiteral("KW 52/2026"), heading + 1)) {
        const int sum = row_of(cells, week, QStringLiteral("Summe"), heading);
        column_sums_equal(cells, week, rows_between(heading + 1, sum - 1), sum);
        week_sums << sum;
    }
    QVERIFY(!week_sums.isEmpty());
    column_sums_equal(cells, week, week_sums, row_of(cells, week, QStringLiteral("Gesamt")));
    amounts_multiply_out(cells, week, rate);
}

namespace {
// What stands under the workbook's name before the report runs, beside the
// log it reads.
enum class InTheWay {
    Nothing,
    Folder,
    HardLinkToLog,
    LinkToLog,
    Pipe,
    Device,
    LinkToDevice,
    LogsLock,
    LogsCopy,
    // The log here is a link to one in another folder; the copy stands
    // beside the link, where the window working here made it.
    CopyBesideLinkToLog,
};

// A name's type and inode as it stands, not followed; zero for no name.
std::pair<mode_t, ino_t> standing(const QString& name) {
    struct stat status {};
    if (::lstat(QFile::encodeName(name).constData(), &status) != 0)
        return {0, 0};
    return {status.st_mode & S_IFMT, status.st_ino};
}
} // namespace
Q_DECLARE_METATYPE(InTheWay)

void TestReportWorkbook::workbook_not_written_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<InTheWay>("in_the_way");
    QTest::addColumn<QByteArray>("err");

    const QByteArray refused("pensumo-bericht: Die Arbeitsmappe „@/bericht.xlsx“ wird nicht "
                             "geschrieben: Unter diesem Namen steht ");
    QTest::newRow("into a folder that does not exist")
        << "fehlt/bericht.xlsx" << InTheWay::Nothing
        << QByteArray("pensumo-bericht: Die Arbeitsmappe „@/fehlt/bericht.xlsx“ kann nicht "
                      "geschrieben werden. Neben ihr kann keine Datei angelegt werden: ");
    QTest::newRow("a folder") << "bericht.xlsx" << InTheWay::Folder
                              << refused + "keine gewöhnliche Datei, sondern ein Ordner.\n";
    QTest::newRow("onto the log it reads")
        << "tasks_log.tmp" << InTheWay::Nothing
        << QByteArray("pensumo-bericht: Die Arbeitsmappe „@/tasks_log.tmp“ wird nicht "
                      "geschrieben: Unter diesem Namen steht das Protokoll, das der Bericht "
                      "liest.\n");
    QTest::newRow("onto the log by a hard link")
        << "bericht.xlsx" << InTheWay::HardLinkToLog
        << refused + "das Protokoll, das der Bericht liest.\n";
    QTest::newRow("onto a symbolic link to the log")
        << "bericht.xlsx" << InTheWay::LinkToLog
        << refused + "das Protokoll, das der Bericht liest.\n";
    QTest::newRow("a named pipe, which is never opened")
        << "bericht.xlsx" << InTheWay::Pipe
        << refused + "keine gewöhnliche Datei, sondern eine benannte Pipe (FIFO).\n";
    QTest::newRow("a device") << "bericht.xlsx" << InTheWay::Device
                              << refused + "keine gewöhnliche Datei, sondern ein Gerät.\n";
    QTest::newRow("a symbolic link to /dev/null")
        << "bericht.xlsx" << InTheWay::LinkToDevice
        << refused + "keine gewöhnliche Datei, sondern ein Gerät.\n";
    QTest::newRow("onto the log's lock, which a window may hold")
        << "tasks_log.tmp.lock" << InTheWay::LogsLock
        << QByteArray("pensumo-bericht: Die Arbeitsmappe „@/tasks_log.tmp.lock“ wird nicht "
                      "geschrieben: Unter diesem Namen steht die Sperrdatei des Protokolls, das der "
                      "Bericht liest.\n");
    QTest::newRow("onto a copy of the log")
        << "tasks_log.tmp.bak-20261214-091502" << InTheWay::LogsCopy
        << QByteArray("pensumo-bericht: Die Arbeitsmappe „@/tasks_log.tmp.bak-20261214-091502“ "
                      "wird nicht geschrieben: Unter diesem Namen steht eine Sicherungskopie des "
                      "Protokolls, das der Bericht liest.\n");
    QTest::newRow("onto an edit of the log kept beside it, the second of its second")
        << "tasks_log.tmp.bearbeitet-20261214-091502-2" << InTheWay::LogsCopy
        << QByteArray("pensumo-bericht: Die Arbeitsmappe "
                      "„@/tasks_log.tmp.bearbeitet-20261214-091502-2“ wird nicht geschrieben: "
                      "Unter diesem Namen steht eine Sicherungskopie des Protokolls, das der "
                      "Bericht liest.\n");
    // Only that the refusal names the copy: its words are not settled.
    QTest::newRow("onto a copy beside a link to the log")
        << "tasks_log.tmp.bak-20261214-093000" << InTheWay::CopyBesideLinkToLog
        << QByteArray("„@/tasks_log.tmp.bak-20261214-093000“");
    QTest::newRow("onto an edit kept beside a link to the log")
        << "tasks_log.tmp.bearbeitet-20261214-093000" << InTheWay::CopyBesideLinkToLog
        << QByteArray("„@/tasks_log.tmp.bearbeitet-20261214-093000“");
}

// Status 1 and nothing half written under any name: the log is read first,
// the workbook goes to a temporary file beside the output, which is removed.
// What stands under the name stays, the log too. A device is made here, one
// like /dev/null: a report that replaced it must not take the machine's.
void TestReportWorkbook::workbook_not_written() {
    QFETCH(QString, output);
    QFETCH(InTheWay, in_the_way);
    QFETCH(QByteArray, err);
    copy_fixture(QStringLiteral("texte.log"));
    const QByteArray log = QByteArrayLiteral("tasks_log.tmp");
    switch (in_the_way) {
    case InTheWay::Nothing:
        break;
    case InTheWay::Folder:
        QVERIFY(QDir().mkdir(output));
        break;
    case InTheWay::HardLinkToLog:
        QCOMPARE(::link(log.constData(), "bericht.xlsx"), 0);
        break;
    case InTheWay::LinkToLog:
        QCOMPARE(::symlink(log.constData(), "bericht.xlsx"), 0);
        break;
    case InTheWay::Pipe:
        QCOMPARE(::mkfifo("bericht.xlsx", 0600), 0);
        break;
    case InTheWay::Device:
        if (::mknod("bericht.xlsx", S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("only root makes a device");
        break;
    case InTheWay::LinkToDevice:
        QCOMPARE(::symlink("/dev/null", "bericht.xlsx"), 0);
        break;
    case InTheWay::LogsLock:
    case InTheWay::LogsCopy:
        write_file(output, "des Protokolls");
        break;
    case InTheWay::CopyBesideLinkToLog:
        QVERIFY(QDir().mkdir(QStringLiteral("anderswo")));
        QVERIFY(QFile::rename(QString::fromLatin1(log), QStringLiteral("anderswo/tasks_log.tmp")));
        QVERIFY(QFile::link(QStringLiteral("anderswo/tasks_log.tmp"), QString::fromLatin1(log)));
        write_file(output, "des Protokolls");
        break;
    }
    const QStringList before = folder_entries();
    const std::pair<mode_t, ino_t> output_before = standing(output);
    const QByteArray log_before = file_bytes(QString::fromLatin1(log));

    const ReportResult result =
        run({QStringLiteral("--von=2026-12-14"), QStringLiteral("--xlsx=") + output},
            at(2026, 12, 16));
    QCOMPARE(result.exit_code, EXIT_OUTPUT_FAILED);
    QCOMPARE(result.out, QByteArray());
    const QByteArray message = QByteArray(err).replace('@', QFile::encodeName(folder->path()));
    QVERIFY2(result.err.contains(message), result.err.constData());
    QCOMPARE(folder_entries(), before);
    QCOMPARE(standing(output), output_before);
    QCOMPARE(file_bytes(QString::fromLatin1(log)), log_before);
    if (in_the_way == InTheWay::Folder)
        QCOMPARE(folder_entries(output), QStringList());
    if (in_the_way == InTheWay::CopyBesideLinkToLog)
        QCOMPARE(file_bytes(output), QByteArray("des Protokolls"));
}

namespace {
enum class Swap { BeforeWriting, BeforeRenaming };

// What another user who may write the folder does to the output's new file:
// puts a link to a file of their choice under its name.
void swap_new_file_for_link(const QString& target) {
    const QStringList made =
        QDir().entryList({QStringLiteral(".bericht.xlsx.*")}, QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(made.size(), 1);
    QVERIFY(QFile::remove(made.first()));
    QVERIFY(QFile::link(target, made.first()));
}
} // namespace
Q_DECLARE_METATYPE(Swap)

void TestReportWorkbook::output_written_only_into_its_own_file_data() {
    QTest::addColumn<Swap>("swap");
    QTest::newRow("swapped before the library opens it") << Swap::BeforeWriting;
    QTest::newRow("swapped before the rename") << Swap::BeforeRenaming;
}

// Written through its descriptor, never again by its name: root writing into
// a person's folder writes no file that person chose.
void TestReportWorkbook::output_written_only_into_its_own_file() {
    QFETCH(Swap, swap);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("ziel"));
    write_file(target, "unberührt");
    write_file(QStringLiteral("bericht.xlsx"), "ältere Mappe");
    if (swap == Swap::BeforeRenaming)
        BeforeRename::set([&] { swap_new_file_for_link(target); });

    const std::optional<OutputFailure> failure = write_into_place(
        "bericht.xlsx", {},
        [&](const std::filesystem::path& file, const std::filesystem::path&) {
            if (swap == Swap::BeforeWriting)
                swap_new_file_for_link(target);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << "Arbeitsmappe";
            return std::optional<OutputFailure>();
        });
    BeforeRename::reset();

    QVERIFY(failure);
    QCOMPARE(failure->step, OutputFailure::Step::NameTakenOver);
    QCOMPARE(file_bytes(target), QByteArray("unberührt"));
    QCOMPARE(file_bytes(QStringLiteral("bericht.xlsx")), QByteArray("ältere Mappe"));
}

namespace {
// Every regular file under `folder`, links not followed, relative to it.
QStringList files_under(const std::filesystem::path& folder) {
    QStringList files;
    std::error_code unlisted;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, unlisted))
        if (entry.is_regular_file() && !entry.is_symlink())
            files << QString::fromStdString(entry.path().lexically_relative(folder).native());
    files.sort();
    return files;
}

// What another user who may write the folder does to the folder made for the
// library's files beside the output, found as that user finds it, the only
// folder in the output's: renames it away and puts a link to `target` under
// its name. False when there is no such folder.
bool swap_writers_folder_for_link(const std::filesystem::path& target) {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(".", failed)) {
        const std::string name = entry.path().filename().native();
        if (!entry.is_directory() || entry.is_symlink())
            continue;
        std::filesystem::rename(name, name + ".weg", failed);
        std::filesystem::create_directory_symlink(target, name, failed);
        return !failed;
    }
    return false;
}
} // namespace

void TestReportWorkbook::writers_folder_reached_only_by_itself_data() {
    // Where the link put in the place of the library's folder leads: another
    // folder, or the output's own.
    QTest::addColumn<bool>("to_output_folder");
    QTest::newRow("a link to another folder") << false;
    QTest::newRow("a link to the output's folder") << true;
}

// The folder for the library's files is swapped for a link before the library
// makes a file in the folder it was given. Nothing may land where the link
// leads, and nothing the library made may stay beside the output; the folder
// renamed away may, empty.
void TestReportWorkbook::writers_folder_reached_only_by_itself() {
    QFETCH(bool, to_output_folder);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const std::filesystem::path victim = elsewhere.filePath(QStringLiteral("victim")).toStdString();
    QVERIFY(std::filesystem::create_directory(victim));
    const std::filesystem::path output_folder = std::filesystem::current_path();
    write_file(QStringLiteral("bericht.xlsx"), "ältere Mappe");

    bool swapped = false;
    std::ignore = write_into_place(
        "bericht.xlsx", {},
        [&](const std::filesystem::path& file, const std::filesystem::path& folder) {
            swapped = swap_writers_folder_for_link(to_output_folder ? output_folder : victim);
            std::ofstream(folder / "library.tmp", std::ios::binary) << "Zwischenstand";
            std::ofstream(file, std::ios::binary | std::ios::trunc) << "Arbeitsmappe";
            return std::optional<OutputFailure>();
        });

    QVERIFY(swapped);
    const QStringList in_victim = folder_entries(QString::fromStdString(victim.native()));
    QVERIFY2(in_victim.isEmpty(), qPrintable(in_victim.join(u", ")));
    const QStringList left = files_under(output_folder);
    QVERIFY2(left == QStringList{QStringLiteral("bericht.xlsx")}, qPrintable(left.join(u", ")));
}

QTEST_GUILESS_MAIN(TestReportWorkbook)
#include "test_report_workbook.moc"
