// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/apportion.h"
#include "report/report_billing.h"
#include "report/report_output.h"
#include "report/report_texts.h"
#include "report_fixture.h"

#include <QRegularExpression>
#include <limits>
#include <numeric>

// What the report bills: hours in hundredths that add up, patterns, rates by
// group however they are spelt, and amounts that multiply out in every view.
class TestReportBilling : public QObject, protected ReportFolder {
    Q_OBJECT

private slots:
    void init() { enter(); }
    void cleanup() { leave(); }
    void decimal_hours_data();
    void decimal_hours();
    void amounts_in_euros_data();
    void amounts_in_euros();
    void hundredths_apportioned_data();
    void hundredths_apportioned();
    void patterns_data();
    void patterns();
    void rates_by_group();
    void amounts_multiply_out_in_every_view_data();
    void amounts_multiply_out_in_every_view();
    void group_rates_found_data();
    void group_rates_found();
};

void TestReportBilling::decimal_hours_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("hours");
    QTest::newRow("zero") << qint64(0) << "0,00";
    QTest::newRow("1:30:00") << qint64(5400) << "1,50";
    QTest::newRow("17 s rounds down") << qint64(17) << "0,00";
    QTest::newRow("18 s is half a hundredth, rounds up") << qint64(18) << "0,01";
    QTest::newRow("0:20:00") << qint64(1200) << "0,33";
    QTest::newRow("27:03:00") << qint64(97380) << "27,05";
    QTest::newRow("-10 s rounds to zero without sign") << qint64(-10) << "0,00";
    QTest::newRow("-0:30:00") << qint64(-1800) << "-0,50";
}

void TestReportBilling::decimal_hours() {
    QFETCH(qint64, seconds);
    QFETCH(QString, hours);
    QCOMPARE(decimal_hundredths(hours_in_hundredths(seconds)), hours);
}

void TestReportBilling::amounts_in_euros_data() {
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("amount");
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    QTest::newRow("zero") << qint64(0) << "0,00 €";
    QTest::newRow("cents alone") << qint64(5) << "0,05 €";
    QTest::newRow("three digits, no point") << qint64(99999) << "999,99 €";
    QTest::newRow("four digits") << qint64(100000) << "1.000,00 €";
    QTest::newRow("seven digits") << qint64(123456789) << "1.234.567,89 €";
    QTest::newRow("negative") << qint64(-10) << "-0,10 €";
    QTest::newRow("negative with points") << qint64(-100000000) << "-1.000.000,00 €";
    QTest::newRow("the largest") << most << "92.233.720.368.547.758,07 €";
    QTest::newRow("the smallest") << -most - 1 << "-92.233.720.368.547.758,08 €";
}

// The grid pads its bytes by the characters the text views count.
void TestReportBilling::amounts_in_euros() {
    QFETCH(qint64, cents);
    QFETCH(QString, amount);
    QCOMPARE(report_texts::euros(cents), amount);
    const report_texts::EuroText bytes = report_texts::euro_text(cents);
    QCOMPARE(bytes.view(), amount.toUtf8());
    QCOMPARE(bytes.width(), amount.size());
}

void TestReportBilling::hundredths_apportioned_data() {
    QTest::addColumn<QList<qint64>>("seconds");
    QTest::addColumn<QList<qint64>>("hundredths");
    using L = QList<qint64>;
    QTest::newRow("equal remainders rounded up in order")
        << L{3620, 3620, 3620, 3620} << L{101, 101, 100, 100};
    QTest::newRow("the largest remainders rounded up") << L{3610, 3630, 3620} << L{100, 101, 101};
    QTest::newRow("a negative line rounds up towards zero") << L{-10, 3610} << L{0, 100};
    QTest::newRow("a line on a hundredth stays") << L{36, 36, 18} << L{1, 1, 1};
    QTest::newRow("nothing") << L{} << L{};
}

// Each line gets its hundredths rounded down or up, so that the lines add up
// to the hundredths of their sum, as the total prints them.
void TestReportBilling::hundredths_apportioned() {
    QFETCH(QList<qint64>, seconds);
    QFETCH(QList<qint64>, hundredths);
    const qint64 sum = std::accumulate(seconds.begin(), seconds.end(), qint64(0));
    QCOMPARE(apportion_hundredths(seconds, hours_in_hundredths(sum)), hundredths);
}

void TestReportBilling::patterns_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("case of umlauts") << "kunde müller: angebot" << "KUNDE MÜLLER: Angebot" << true;
    QTest::newRow("spaces around either") << "  Mittagspause " << " mittagspause  " << true;
    QTest::newRow("an umlaut written as a letter and its diaeresis")
        << "kunde mu\u0308ller*" << "Kunde Müller: Angebot" << true;
    QTest::newRow("another spelling") << "kunde müller*" << "Kunde Mueller: Angebot" << false;
    QTest::newRow("the whole text, not its start") << "Mittag" << "Mittagspause" << false;
    QTest::newRow("a star for nothing at either end") << "*angebot*" << "Angebot" << true;
    QTest::newRow("stars between pieces in order")
        << "kunde*müller*angebot" << "Kunde Müller: Angebot" << true;
    QTest::newRow("pieces out of order")
        << "kunde*angebot*müller: angebot" << "Kunde Müller: Angebot" << false;
    QTest::newRow("start and end pieces may not overlap") << "ab*ba" << "aba" << false;
    QTest::newRow("a star alone matches anything") << "*" << "Kunde Müller" << true;
}

void TestReportBilling::patterns() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(matches_pattern(pattern, text), matches);
}

// Rates by group, as the settings file gives them, beside one rate for all:
// a group's rate wins, a text without a group is a group of its own name,
// and a group without a rate has no amount.
void TestReportBilling::rates_by_group() {
    const ReportRange range{QDate(2026, 12, 14), QDate()};
    ReportReading reading = read_report((FIXTURES + QStringLiteral("/kunden.log")).toStdString(),
                                        range, at(2026, 12, 16));
    RangeEntries& report = reading.report;
    // A rate's group matches as the patterns do, and its spelling with "ue".
    report.rates.by_group = {{QStringLiteral("Kunde Müller"), 9500},
                             {QStringLiteral("Mittagspause"), 0}};
    compare_with_expected(groups_csv(report), QStringLiteral("groups-rates-by-group.csv"));
    report.rates.per_hour = 8000;
    compare_with_expected(texts_text(report, range),
                          QStringLiteral("texts-rates-by-group-and-for-all.txt"));
}

namespace {

constexpr qint64 NOT_A_NUMBER = std::numeric_limits<qint64>::min();

// "1.234,56 €", "\"1,50\"" or "-0,10" in hundredths.
qint64 hundredths_of(QByteArray decimal) {
    decimal.replace(".", "").replace(" €", "").replace("\"", "");
    const bool negative = decimal.startsWith('-');
    if (negative)
        decimal.remove(0, 1);
    const qsizetype comma = decimal.indexOf(',');
    if (comma < 1 || comma != decimal.size() - 3)
        return NOT_A_NUMBER;
    bool whole = false;
    bool part = false;
    const qint64 value =
        decimal.first(comma).toLongLong(&whole) * 100 + decimal.sliced(comma + 1).toLongLong(&part);
    return whole && part ? (negative ? -value : value) : NOT_A_NUMBER;
}

// A line's hours times 85 € to the cent, as printed: 0,01 h is 85 cents.
constexpr qint64 RATE_EUROS = 85;

// The CSV's rows of lines and of sums: each line's Betrag is its Stunden
// times the rate, a week's sum the sum of its rows of `line_kind`, the grand
// total the sum of the weeks' or, without weeks, of all those rows; `total`
// is the grand total's.
void csv_amounts_multiply_out(const QByteArray& csv, const QByteArray& line_kind, qint64& total) {
    QList<QByteArray> header;
    qint64 lines = 0;
    qint64 weeks = 0;
    bool has_weeks = false;
    int checked = 0;
    for (const QByteArray& row : csv.split('\n')) {
        const QList<QByteArray> fields = row.trimmed().split(';');
        if (fields.first().endsWith("Art")) {
            header = fields;
            continue;
        }
        const qsizetype hours = header.indexOf("Stunden");
        const qsizetype amount = header.indexOf("Betrag");
        if (header.isEmpty() || fields.size() != header.size() || fields[amount].isEmpty())
            continue;
        const qint64 cents = hundredths_of(fields[amount]);
        if (fields.first() == "Wochensumme") {
            QVERIFY2(cents == lines, row.constData());
            weeks += cents;
            has_weeks = true;
            lines = 0;
        } else if (fields.first() == "Gesamt") {
            QVERIFY2(cents == (has_weeks ? weeks : lines), row.constData());
            total = cents;
        } else {
            QVERIFY2(cents == hundredths_of(fields[hours]) * RATE_EUROS, row.constData());
            lines += fields.first() == line_kind ? cents : 0;
            ++checked;
        }
    }
    QVERIFY2(checked > 1, csv.constData());
}

// The same for a table of sums: "Zeit Stunden Betrag Einträge Name", the
// lines under a group indented; the grand total the sum of the lines that
// are not.
qint64 table_amounts_multiply_out(const QByteArray& text) {
    static const QRegularExpression line(QStringLiteral(
        "^  +-?\\d+:\\d\\d:\\d\\d +(-?\\d+,\\d\\d) +([-.\\d]+,\\d\\d €) +\\d+  (.)"));
    qint64 total = 0;
    for (const QString& row : QString::fromUtf8(text).split(u'\n')) {
        const QRegularExpressionMatch match = line.match(row);
        if (!match.hasMatch())
            continue;
        const qint64 cents = hundredths_of(match.captured(2).toUtf8());
        if (cents != hundredths_of(match.captured(1).toUtf8()) * RATE_EUROS)
            return -1;
        if (match.captured(3) != u" ")
            total += cents;
    }
    return total;
}

// The amount of the grand total line.
qint64 grand_total_amount(const QByteArray& text) {
    const qsizetype at = text.lastIndexOf(", Betrag ");
    return at < 0 ? -1 : hundredths_of(text.sliced(at + 9).trimmed());
}

} // namespace

void TestReportBilling::amounts_multiply_out_in_every_view_data() {
    QTest::addColumn<QStringList>("rounding");
    // Quarters of an hour are whole hundredths; ten minutes, and days whose
    // rounding is shared out among their texts, are not.
    QTest::newRow("no rounding") << QStringList();
    QTest::newRow("each entry rounded to 10 minutes") << QStringList{QStringLiteral("--runden=10")};
    QTest::newRow("per text and day, to 10 minutes")
        << QStringList{QStringLiteral("--runden=10"), QStringLiteral("--runden-je=text-und-tag")};
    QTest::newRow("per day, to 15 minutes")
        << QStringList{QStringLiteral("--runden=15"), QStringLiteral("--runden-je=tag")};
}

// Over times off the grid of hundredths of an hour: every line of every view
// is its printed hours times the rate, as a person checks it by hand, and
// every sum the sum of its lines.
void TestReportBilling::amounts_multiply_out_in_every_view() {
    QFETCH(QStringList, rounding);
    copy_fixture(QStringLiteral("abrechnung.log"));
    const QStringList common =
        rounding + QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--satz=85")};
    const auto view = [&](const QStringList& arguments) {
        const ReportResult result = run(common + arguments, at(2026, 12, 16));
        return result.exit_code == EXIT_REPORTED ? result.out : QByteArray();
    };
    const QByteArray texts = view({QStringLiteral("--nach-text")});
    const qint64 texts_total = table_amounts_multiply_out(texts);
    QVERIFY2(texts_total > 0, texts.constData());
    QCOMPARE(grand_total_amount(texts), texts_total);
    const QByteArray groups = view({QStringLiteral("--nach-gruppe")});
    QVERIFY2(table_amounts_multiply_out(groups) > 0, groups.constData());
    QCOMPARE(grand_total_amount(groups), table_amounts_multiply_out(groups));
    // The view per day bills what the view per text does.
    QCOMPARE(grand_total_amount(view({})), texts_total);
    qint64 total = NOT_A_NUMBER;
    csv_amounts_multiply_out(view({QStringLiteral("--nach-text"), QStringLiteral("--csv")}), "Text",
                             total);
    QCOMPARE(total, texts_total);
    csv_amounts_multiply_out(view({QStringLiteral("--nach-gruppe"), QStringLiteral("--csv")}),
                             "Gruppe", total);
    QCOMPARE(total, grand_total_amount(groups));
    // The grid's text shows no hours: it bills as its CSV does.
    for (const QStringList& grid :
         {QStringList{QStringLiteral("--raster")},
          QStringList{QStringLiteral("--raster"), QStringLiteral("--nach-gruppe")}}) {
        const QByteArray csv = view(grid + QStringList{QStringLiteral("--csv")});
        csv_amounts_multiply_out(csv, grid.size() > 1 ? "Gruppe" : "Text", total);
        QCOMPARE(grand_total_amount(view(grid)), total);
    }
}

void TestReportBilling::group_rates_found_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("arguments");
    // The row of the group "Kunde Müller" in the CSV per group.
    QTest::addColumn<QByteArray>("row");
    // After the line of what was left out.
    QTest::addColumn<QByteArray>("err");

    const QByteArray at_95("Gruppe;\"Kunde Müller\";;3;3:30:19;\"3,50\";\"332,50\";");
    QTest::newRow("the group in small letters") << QByteArray("satz = 85\nsatz kunde müller = 95\n")
                                                << QStringList() << at_95 << QByteArray();
    QTest::newRow("the umlaut written as ue") << QByteArray("satz = 85\nsatz Kunde Mueller = 95\n")
                                              << QStringList() << at_95 << QByteArray();
    QTest::newRow("a colon after the group") << QByteArray("satz = 85\nsatz Kunde Müller: = 95\n")
                                             << QStringList() << at_95 << QByteArray();
    QTest::newRow("the group in quotes") << QByteArray("satz = 85\nsatz \"Kunde Müller\" = 95\n")
                                         << QStringList() << at_95 << QByteArray();
    QTest::newRow("on the command line, beside the rate of every group")
        << QByteArray()
        << QStringList{QStringLiteral("--satz=85"), QStringLiteral("--satz"),
                       QStringLiteral(" Kunde Müller =95")}
        << at_95 << QByteArray();
    QTest::newRow("a group without entries, named")
        << QByteArray("satz = 85\nsatz Kunde Meier = 95\n") << QStringList()
        << QByteArray("Gruppe;\"Kunde Müller\";;3;3:30:19;\"3,50\";\"297,50\";")
        << QByteArray("pensumo-bericht: Für „Kunde Meier“ gibt es einen Satz, aber keine "
                      "Einträge.\n");
    QTest::newRow("a group the selection left out, named")
        << QByteArray("satz = 85\nsatz Kunde Müller = 95\nsatz Mittagspause = 10\n")
        << QStringList() << at_95
        << QByteArray("pensumo-bericht: Für „Mittagspause“ gibt es einen Satz, aber keine "
                      "Einträge.\n");
}

// A group's rate, from the settings or the command line, bills its group
// however it is spelt, and one that bills nothing says so.
void TestReportBilling::group_rates_found() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, err);
    copy_fixture(QStringLiteral("abrechnung.log"));
    if (!file.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(SETTINGS_FILE).path()));
        write_file(SETTINGS_FILE, file);
        settings = QFile::encodeName(folder->filePath(SETTINGS_FILE)).toStdString();
    }
    const ReportResult result = run(
        arguments + QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-gruppe"),
                                QStringLiteral("--csv"), QStringLiteral("--ohne=mittagspause")},
        at(2026, 12, 16));
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    QVERIFY2(result.out.contains("\r\n" + row + "\r\n"), result.out.constData());
    QVERIFY2(result.err.endsWith(
                 "pensumo-bericht: 1 Eintrag ausgelassen (Mittagspause: 0:41:19).\n" + err),
             result.err.constData());
}

QTEST_GUILESS_MAIN(TestReportBilling)
#include "test_report_billing.moc"
