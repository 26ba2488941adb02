// SPDX-License-Identifier: GPL-3.0-or-later
#include "in_child.h"
#include "logfile/log_file.h"
#include "logfile/log_folder.h"
#include "logfile/settings_file.h"
#include "pensumo_version.h"
#include "report/output_file.h"
#include "report/apportion.h"
#include "report/report_billing.h"
#include "report/report_command.h"
#include "report/report_output.h"
#include "report/report_range.h"
#include "report/report_settings.h"
#include "test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <tuple>
#include <unistd.h>

// What a run of the report printed.
struct ReportResult {
    int exit_code = 0;
    QByteArray out;
    QByteArray err;
};

// pensumo-bericht as a function: ranges, views, CSV, the lines it skips and
// every error, each over a small log in a fresh folder.
class TestReport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shortcut_ranges_data();
    void shortcut_ranges();
    void range_descriptions_data();
    void range_descriptions();
    void decimal_hours_data();
    void decimal_hours();
    void hundredths_apportioned_data();
    void hundredths_apportioned();
    void patterns_data();
    void patterns();
    void rates_by_group();
    void group_rates_found_data();
    void group_rates_found();
    void amounts_multiply_out_in_every_view_data();
    void amounts_multiply_out_in_every_view();
    void reports_data();
    void reports();
    void errors_data();
    void errors();
    void menu_folder_fallback_data();
    void menu_folder_fallback();
    void control_characters_shown_as_escapes_data();
    void control_characters_shown_as_escapes();
    void names_that_are_not_utf8_data();
    void names_that_are_not_utf8();
    void settings_as_options_data();
    void settings_as_options();
    void settings_line_refused_data();
    void settings_line_refused();
    void settings_not_readable_data();
    void settings_not_readable();
    void group_rates_from_settings();
    void help_and_version();
    void reads_beside_an_open_window_and_writes_nothing();
    void sums_stop_at_the_ends_of_the_range_data();
    void sums_stop_at_the_ends_of_the_range();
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

private:
    ReportResult run(const QStringList& arguments, const QDateTime& now,
                     const QString& menu_folder = {});
    ReportResult run(const QList<QByteArray>& arguments, const QDateTime& now);
    ReportResult run_as_nobody(const QStringList& arguments, const QDateTime& now);

    std::unique_ptr<QTemporaryDir> folder;
    QString previous_folder;
    // Where the settings file would be; none unless a test puts it there.
    std::optional<std::filesystem::path> settings;
};

Q_DECLARE_METATYPE(RangeShortcut)

namespace {

const QString FIXTURES = QStringLiteral(REPORT_FIXTURES);

QDateTime at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0,
             int msecs = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msecs));
}

const QByteArray BOM("\xef\xbb\xbf");

void copy_fixture(const QString& name) {
    QVERIFY2(QFile::copy(FIXTURES + u'/' + name, QString::fromLatin1(LOG_FILE_NAME)),
             qPrintable(name));
}

} // namespace

void TestReport::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    previous_folder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
    settings.reset();
}

// QTemporaryDir cannot name what is not UTF-8.
void TestReport::cleanup() {
    QDir::setCurrent(previous_folder);
    std::error_code ignored;
    std::filesystem::remove_all(folder->path().toStdString(), ignored);
    folder.reset();
}

// Without a menu folder, as without HOME.
ReportResult TestReport::run(const QStringList& arguments, const QDateTime& now,
                             const QString& menu_folder) {
    QList<QByteArray> encoded{"pensumo-bericht"};
    for (const QString& argument : arguments)
        encoded << argument.toUtf8();
    const MenuFolder menu = menu_folder.isEmpty()
                                ? MenuFolder{{}, MenuFolder::Missing::HomeUnset}
                                : MenuFolder{menu_folder.toStdString(), std::nullopt};
    RecordedOutput output;
    const int exit_code = run_report(encoded, {now, menu, settings}, output);
    return {exit_code, output.out_bytes, output.err_bytes};
}

// In a child that has given up root for nobody, in the same folder.
ReportResult TestReport::run_as_nobody(const QStringList& arguments, const QDateTime& now) {
    constexpr uid_t NOBODY = 65534;
    if (::chmod(".", 0755) != 0)
        return {};
    const QByteArray sent = in_child([&] {
        if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
            return QByteArray("<still root>");
        const ReportResult result = run(arguments, now);
        return QByteArray::number(result.exit_code) + '\0' + result.out + '\0' + result.err;
    });
    const QList<QByteArray> parts = sent.split('\0');
    if (parts.size() != 3)
        return {-1, {}, sent};
    return {parts[0].toInt(), parts[1], parts[2]};
}

ReportResult TestReport::run(const QList<QByteArray>& arguments, const QDateTime& now) {
    RecordedOutput output;
    const int exit_code = run_report(QList<QByteArray>{"pensumo-bericht"} + arguments,
                                     {now, {{}, MenuFolder::Missing::HomeUnset}, settings}, output);
    return {exit_code, output.out_bytes, output.err_bytes};
}

void TestReport::shortcut_ranges_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<RangeShortcut>("shortcut");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    QTest::newRow("today") << QDate(2026, 12, 14) << RangeShortcut::Today << QDate(2026, 12, 14)
                           << QDate(2026, 12, 14);
    QTest::newRow("yesterday on New Year's Day") << QDate(2027, 1, 1) << RangeShortcut::Yesterday
                                                 << QDate(2026, 12, 31) << QDate(2026, 12, 31);
    QTest::newRow("week from its Monday")
        << QDate(2026, 12, 14) << RangeShortcut::Week << QDate(2026, 12, 14) << QDate(2026, 12, 20);
    QTest::newRow("week from its Sunday")
        << QDate(2026, 12, 20) << RangeShortcut::Week << QDate(2026, 12, 14) << QDate(2026, 12, 20);
    QTest::newRow("week 53 of 2026 reaches into 2027")
        << QDate(2027, 1, 1) << RangeShortcut::Week << QDate(2026, 12, 28) << QDate(2027, 1, 3);
    QTest::newRow("week 1 of 2026 starts in 2025")
        << QDate(2026, 1, 1) << RangeShortcut::Week << QDate(2025, 12, 29) << QDate(2026, 1, 4);
    QTest::newRow("last week across the year")
        << QDate(2027, 1, 4) << RangeShortcut::LastWeek << QDate(2026, 12, 28) << QDate(2027, 1, 3);
    QTest::newRow("month of a leap February")
        << QDate(2028, 2, 10) << RangeShortcut::Month << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    QTest::newRow("December") << QDate(2026, 12, 31) << RangeShortcut::Month << QDate(2026, 12, 1)
                              << QDate(2026, 12, 31);
    QTest::newRow("last month from January is last year's December")
        << QDate(2027, 1, 15) << RangeShortcut::LastMonth << QDate(2026, 12, 1)
        << QDate(2026, 12, 31);
    QTest::newRow("last month from the 31st is a leap February")
        << QDate(2028, 3, 31) << RangeShortcut::LastMonth << QDate(2028, 2, 1)
        << QDate(2028, 2, 29);
}

void TestReport::shortcut_ranges() {
    QFETCH(QDate, today);
    QFETCH(RangeShortcut, shortcut);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QCOMPARE(shortcut_range(shortcut, today), (ReportRange{first, last}));
}

void TestReport::range_descriptions_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("text");

    QTest::newRow("one day") << QDate(2027, 1, 1) << QDate(2027, 1, 1) << "Freitag, 01.01.2027";
    QTest::newRow("week 53") << QDate(2026, 12, 28) << QDate(2027, 1, 3)
                             << "28.12.2026 bis 03.01.2027 (KW 53/2026)";
    QTest::newRow("week 1 counts to the year of its Thursday")
        << QDate(2025, 12, 29) << QDate(2026, 1, 4) << "29.12.2025 bis 04.01.2026 (KW 1/2026)";
    QTest::newRow("month") << QDate(2026, 3, 1) << QDate(2026, 3, 31)
                           << "01.03.2026 bis 31.03.2026 (März 2026)";
    QTest::newRow("seven days that are no week")
        << QDate(2026, 12, 15) << QDate(2026, 12, 21) << "15.12.2026 bis 21.12.2026";
    QTest::newRow("open end") << QDate(2000, 1, 1) << QDate() << "ab 01.01.2000";
    QTest::newRow("open start") << QDate() << QDate(2026, 12, 31) << "bis 31.12.2026";
}

void TestReport::range_descriptions() {
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, text);
    QCOMPARE(describe_range({first, last}), text);
}

void TestReport::decimal_hours_data() {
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

void TestReport::decimal_hours() {
    QFETCH(qint64, seconds);
    QFETCH(QString, hours);
    QCOMPARE(decimal_hundredths(hours_in_hundredths(seconds)), hours);
}

void TestReport::hundredths_apportioned_data() {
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
void TestReport::hundredths_apportioned() {
    QFETCH(QList<qint64>, seconds);
    QFETCH(QList<qint64>, hundredths);
    const qint64 sum = std::accumulate(seconds.begin(), seconds.end(), qint64(0));
    QCOMPARE(apportion_hundredths(seconds, hours_in_hundredths(sum)), hundredths);
}

void TestReport::patterns_data() {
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

void TestReport::patterns() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(matches_pattern(pattern, text), matches);
}

// Rates by group, as the settings file gives them, beside one rate for all:
// a group's rate wins, a text without a group is a group of its own name,
// and a group without a rate has no amount.
void TestReport::rates_by_group() {
    const ReportRange range{QDate(2026, 12, 14), QDate()};
    ReportReading reading = read_report((FIXTURES + QStringLiteral("/kunden.log")).toStdString(),
                                        range, at(2026, 12, 16));
    RangeEntries& report = reading.report;
    // A rate's group matches as the patterns do, and its spelling with "ue".
    report.rates.by_group = {{QStringLiteral("Kunde Müller"), 9500},
                             {QStringLiteral("Mittagspause"), 0}};
    const QByteArray csv(
        "Satz;\"Stundensatz: für „Kunde Müller“ 95,00 €, für „Mittagspause“ 0,00 €, sonst "
        "keiner.\"\r\n"
        "Art;Gruppe;Text;Einträge;Zeit;Stunden;Betrag;Hinweis\r\n"
        "Gruppe;\"Kunde Müller\";;3;2:50:00;\"2,83\";\"268,85\";\r\n"
        "Text;\"Kunde Müller\";\"Kunde Müller: Angebot "
        "überarbeiten\";2;2:30:00;\"2,50\";\"237,50\";\r\n"
        "Text;\"Kunde Müller\";\"Kunde Müller\";1;0:20:00;\"0,33\";\"31,35\";\r\n"
        "Gruppe;\"Kunde Schäfer\";;2;1:30:00;\"1,50\";;\r\n"
        "Text;\"Kunde Schäfer\";\"Kunde Schäfer: Angebot\";1;1:10:00;\"1,17\";;\r\n"
        "Text;\"Kunde Schäfer\";\"Kunde Schäfer: Rückruf\";1;0:20:00;\"0,33\";;\r\n"
        "Gruppe;\"KUNDE MÜLLER\";;1;0:45:00;\"0,75\";\"71,25\";\r\n"
        "Text;\"KUNDE MÜLLER\";\"KUNDE MÜLLER: Besprechung\";1;0:45:00;\"0,75\";\"71,25\";\r\n"
        "Gruppe;\"Mittagspause\";;1;0:40:00;\"0,67\";\"0,00\";\r\n"
        "Text;\"Mittagspause\";\"Mittagspause\";1;0:40:00;\"0,67\";\"0,00\";\r\n"
        "Gruppe;\"mittagspause\";;1;0:35:00;\"0,58\";\"0,00\";\r\n"
        "Text;\"mittagspause\";\"mittagspause\";1;0:35:00;\"0,58\";\"0,00\";\r\n"
        "Gruppe;\"Kunde Mueller\";;1;0:25:00;\"0,42\";\"39,90\";\r\n"
        "Text;\"Kunde Mueller\";\"Kunde Mueller: Rückfrage\";1;0:25:00;\"0,42\";\"39,90\";\r\n"
        "Gruppe;\"Telefon:ohne Leerzeichen\";;1;0:15:00;\"0,25\";;\r\n"
        "Text;\"Telefon:ohne Leerzeichen\";\"Telefon:ohne Leerzeichen\";1;0:15:00;\"0,25\";;\r\n"
        "Gruppe;\": Nur ein Doppelpunkt\";;1;0:05:00;\"0,08\";;\r\n"
        "Text;\": Nur ein Doppelpunkt\";\": Nur ein Doppelpunkt\";1;0:05:00;\"0,08\";;\r\n"
        "Gesamt;;;11;7:05:00;\"7,08\";\"380,00\";\r\n");
    QCOMPARE(groups_csv(report), BOM + csv);
    report.rates.per_hour = 8000;
    const QByteArray text(
        "Zeitraum: ab 14.12.2026\n"
        "Stundensatz: 80,00 €, für „Kunde Müller“ 95,00 €, für „Mittagspause“ 0,00 €.\n"
        "\n"
        "     Zeit  Stunden    Betrag  Einträge  Text\n"
        "  2:30:00     2,50  237,50 €         2  Kunde Müller: Angebot überarbeiten\n"
        "  1:10:00     1,17   93,60 €         1  Kunde Schäfer: Angebot\n"
        "  0:45:00     0,75   71,25 €         1  KUNDE MÜLLER: Besprechung\n"
        "  0:40:00     0,67    0,00 €         1  Mittagspause\n"
        "  0:35:00     0,58    0,00 €         1  mittagspause\n"
        "  0:25:00     0,42   39,90 €         1  Kunde Mueller: Rückfrage\n"
        "  0:20:00     0,33   31,35 €         1  Kunde Müller\n"
        "  0:20:00     0,33   26,40 €         1  Kunde Schäfer: Rückruf\n"
        "  0:15:00     0,25   20,00 €         1  Telefon:ohne Leerzeichen\n"
        "  0:05:00     0,08    6,40 €         1  : Nur ein Doppelpunkt\n"
        "\n"
        "Gesamt: 7:05:00 (7,08 Stunden) in 11 Einträgen, Betrag 526,40 €\n");
    QCOMPARE(texts_text(report, range), text);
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

void TestReport::amounts_multiply_out_in_every_view_data() {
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
void TestReport::amounts_multiply_out_in_every_view() {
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

void TestReport::reports_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("out");
    // After the line that names the file read.
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("this week is week 53, Monday 2026 to Sunday 2027")
        << "jahreswechsel.log" << QStringList() << at(2027, 1, 1)
        << QByteArray("Zeitraum: 28.12.2026 bis 03.01.2027 (KW 53/2026)\n"
                      "\n"
                      "Montag, 28.12.2026\n"
                      "  08:00:00  09:30:00   1:30:00  Angebot Müller\n"
                      "  23:30:00  00:45:00   1:15:00  Serverumzug über Mitternacht\n"
                      "  12:00:00  12:20:00   0:20:00  Nachgetragen\n"
                      "  Summe                3:05:00\n"
                      "\n"
                      "Donnerstag, 31.12.2026\n"
                      "  08:00:00  11:03:00  27:03:00  Inventur\n"
                      "  Summe               27:03:00\n"
                      "\n"
                      "Freitag, 01.01.2027\n"
                      "  10:00:10  10:00:00  -0:00:10  Uhr zurückgestellt  [negativ]\n"
                      "  Summe               -0:00:10\n"
                      "\n"
                      "Sonntag, 03.01.2027\n"
                      "  14:00:00  15:00:00   1:00:00  Angebot Müller\n"
                      "  Summe                1:00:00\n"
                      "\n"
                      "Gesamt: 31:07:50 (31,13 Stunden) in 6 Einträgen\n")
        << QByteArray();
    QTest::newRow("last week from New Year's Day")
        << "jahreswechsel.log" << QStringList{QStringLiteral("--letzte-woche")} << at(2027, 1, 1)
        << QByteArray("Zeitraum: 21.12.2026 bis 27.12.2026 (KW 52/2026)\n"
                      "\n"
                      "Sonntag, 27.12.2026\n"
                      "  09:00:00  10:00:00  1:00:00  Vorige Woche\n"
                      "  Summe               1:00:00\n"
                      "\n"
                      "Gesamt: 1:00:00 (1,00 Stunden) in 1 Eintrag\n")
        << QByteArray();
    QTest::newRow("per text, largest first, the negative total last")
        << "jahreswechsel.log"
        << QStringList{QStringLiteral("--nach-text"), QStringLiteral("--bis"),
                       QStringLiteral("2027-12-31")}
        << at(2027, 1, 1)
        << QByteArray("Zeitraum: bis 31.12.2027\n"
                      "\n"
                      "      Zeit  Einträge  Text\n"
                      "  27:03:00         1  Inventur\n"
                      "   2:30:00         2  Angebot Müller\n"
                      "   1:15:00         1  Serverumzug über Mitternacht\n"
                      "   1:00:00         1  Vorige Woche\n"
                      "   0:45:00         1  Neue Woche\n"
                      "   0:20:00         1  Nachgetragen\n"
                      "  -0:00:10         1  Uhr zurückgestellt  [negativ]\n"
                      "\n"
                      "Gesamt: 32:52:50 (32,88 Stunden) in 8 Einträgen\n")
        << QByteArray();
    QTest::newRow("dates as the report prints them, day and month with one digit too")
        << "jahreswechsel.log"
        << QStringList{QStringLiteral("--von=1.1.2027"), QStringLiteral("--bis"),
                       QStringLiteral("03.01.2027")}
        << at(2027, 1, 1)
        << QByteArray("Zeitraum: 01.01.2027 bis 03.01.2027\n"
                      "\n"
                      "Freitag, 01.01.2027\n"
                      "  10:00:10  10:00:00  -0:00:10  Uhr zurückgestellt  [negativ]\n"
                      "  Summe               -0:00:10\n"
                      "\n"
                      "Sonntag, 03.01.2027\n"
                      "  14:00:00  15:00:00   1:00:00  Angebot Müller\n"
                      "  Summe                1:00:00\n"
                      "\n"
                      "Gesamt: 0:59:50 (1,00 Stunden) in 2 Einträgen\n")
        << QByteArray();
    QTest::newRow("nothing in the range")
        << "jahreswechsel.log" << QStringList{QStringLiteral("--von=2030-01-01")} << at(2027, 1, 1)
        << QByteArray("Zeitraum: ab 01.01.2030\n"
                      "\n"
                      "Keine Einträge in diesem Zeitraum.\n"
                      "\n"
                      "Gesamt: 0:00:00 (0,00 Stunden) in 0 Einträgen\n")
        << QByteArray();
    QTest::newRow("running entry counts up to the fixed clock")
        << "laufend.log" << QStringList{QStringLiteral("--heute")}
        << at(2027, 1, 1, 11, 15, 30, 500)
        << QByteArray("Zeitraum: Freitag, 01.01.2027\n"
                      "\n"
                      "Freitag, 01.01.2027\n"
                      "  08:00:00  09:30:00  1:30:00  Angebot Müller\n"
                      "  10:00:00  läuft     1:15:30  Angebot Müller\n"
                      "  Summe               2:45:30\n"
                      "\n"
                      "Gesamt: 2:45:30 (2,76 Stunden) in 2 Einträgen\n")
        << QByteArray();
    QTest::newRow("an older row left running has no total")
        << "laufend.log" << QStringList{QStringLiteral("--nach-text")} << at(2027, 1, 1, 11, 15, 30)
        << QByteArray("Zeitraum: 28.12.2026 bis 03.01.2027 (KW 53/2026)\n"
                      "\n"
                      "     Zeit  Einträge  Text\n"
                      "  2:45:30         2  Angebot Müller  [läuft]\n"
                      "\n"
                      "Gesamt: 2:45:30 (2,76 Stunden) in 2 Einträgen\n")
        << QByteArray("pensumo-bericht: 1 Zeile übersprungen: 1 ohne lesbares Datum oder lesbare "
                      "Gesamtzeit.\n");
    QTest::newRow("running entry started after now is negative")
        << "laufend.log" << QStringList{QStringLiteral("--von=2027-01-01")}
        << at(2027, 1, 1, 9, 59, 0)
        << QByteArray("Zeitraum: ab 01.01.2027\n"
                      "\n"
                      "Freitag, 01.01.2027\n"
                      "  08:00:00  09:30:00   1:30:00  Angebot Müller\n"
                      "  10:00:00  läuft     -0:01:00  Angebot Müller  [negativ]\n"
                      "  Summe                1:29:00\n"
                      "\n"
                      "Gesamt: 1:29:00 (1,48 Stunden) in 2 Einträgen\n")
        << QByteArray();
    QTest::newRow("skipped and unreadable lines, a byte-order mark, CR LF")
        << "kaputt.log" << QStringList{QStringLiteral("--monat")} << at(2026, 12, 16)
        << QByteArray("Zeitraum: 01.12.2026 bis 31.12.2026 (Dezember 2026)\n"
                      "\n"
                      "Montag, 14.12.2026\n"
                      "  08:00:00  09:00:00  1:00:00  Erste Zeile mit Byte-Order-Mark\n"
                      "  Summe               1:00:00\n"
                      "\n"
                      "Dienstag, 15.12.2026\n"
                      "  08:00:00  08:30:00  0:30:00  Lesbar\n"
                      "  Summe               0:30:00\n"
                      "\n"
                      "Gesamt: 1:30:00 (1,50 Stunden) in 2 Einträgen\n")
        << QByteArray("pensumo-bericht: 5 Zeilen übersprungen: 2 nicht im Format des "
                      "Protokolls, 3 ohne lesbares Datum oder lesbare Gesamtzeit.\n");
    QTest::newRow("lines that are not UTF-8 are skipped, the lines after them count")
        << "ungueltig.log" << QStringList{QStringLiteral("--heute"), QStringLiteral("--nach-text")}
        << at(2026, 12, 14)
        << QByteArray("Zeitraum: Montag, 14.12.2026\n"
                      "\n"
                      "     Zeit  Einträge  Text\n"
                      "  1:00:00         1  Danach\n"
                      "  1:00:00         1  Vor dem Fehler\n"
                      "  0:30:00         1  Angebot Müller\n"
                      "  0:30:00         1  Auch davor\n"
                      "\n"
                      "Gesamt: 3:00:00 (3,00 Stunden) in 4 Einträgen\n")
        << QByteArray("pensumo-bericht: 2 Zeilen übersprungen: 2 nicht in gültigem UTF-8 "
                      "(Zeilen 3 und 5).\n");
    QTest::newRow("a log in Latin-1 names its first skipped lines")
        << "latin1.log" << QStringList{QStringLiteral("--heute"), QStringLiteral("--nach-text")}
        << at(2026, 12, 14)
        << QByteArray("Zeitraum: Montag, 14.12.2026\n"
                      "\n"
                      "     Zeit  Einträge  Text\n"
                      "  1:00:00         1  Mittagspause\n"
                      "\n"
                      "Gesamt: 1:00:00 (1,00 Stunden) in 1 Eintrag\n")
        << QByteArray("pensumo-bericht: 7 Zeilen übersprungen: 7 nicht in gültigem UTF-8 "
                      "(Zeilen 1, 2, 3, 5, 6 und 2 weitere).\n");
    QTest::newRow("texts trimmed but case kept, per day")
        << "texte.log"
        << QStringList{QStringLiteral("--von"), QStringLiteral("2026-12-14"),
                       QStringLiteral("--bis"), QStringLiteral("2026-12-15")}
        << at(2026, 12, 16)
        << QByteArray("Zeitraum: 14.12.2026 bis 15.12.2026\n"
                      "\n"
                      "Montag, 14.12.2026\n"
                      "  08:00:00  09:00:00  1:00:00  Angebot \"Müller; Söhne\"\n"
                      "  09:00:00  09:30:00  0:30:00  Angebot \"Müller; Söhne\"\n"
                      "  10:00:00  10:15:00  0:15:00  angebot \"müller; söhne\"\n"
                      "  Summe               1:45:00\n"
                      "\n"
                      "Dienstag, 15.12.2026\n"
                      "  08:00:00  08:20:00  0:20:00  Größe ändern, Übergabe an Frau Weiß\n"
                      "  Summe               0:20:00\n"
                      "\n"
                      "Gesamt: 2:05:00 (2,08 Stunden) in 4 Einträgen\n")
        << QByteArray();
    QTest::newRow("CSV per day: quotes doubled, \";\" inside quotes, umlauts in UTF-8")
        << "texte.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--bis=2026-12-15"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 16)
        << BOM + QByteArray("Art;Datum;Start;Ende;Zeit;Stunden;Text;Hinweis\r\n"
                            "Eintrag;2026-12-14;08:00:00;09:00:00;1:00:00;\"1,00\";"
                            "\"Angebot \"\"Müller; Söhne\"\"\";\r\n"
                            "Eintrag;2026-12-14;09:00:00;09:30:00;0:30:00;\"0,50\";"
                            "\"Angebot \"\"Müller; Söhne\"\"\";\r\n"
                            "Eintrag;2026-12-14;10:00:00;10:15:00;0:15:00;\"0,25\";"
                            "\"angebot \"\"müller; söhne\"\"\";\r\n"
                            "Tagessumme;2026-12-14;;;1:45:00;\"1,75\";;\r\n"
                            "Eintrag;2026-12-15;08:00:00;08:20:00;0:20:00;\"0,33\";"
                            "\"Größe ändern, Übergabe an Frau Weiß\";\r\n"
                            "Tagessumme;2026-12-15;;;0:20:00;\"0,33\";;\r\n"
                            "Gesamt;;;;2:05:00;\"2,08\";;\r\n")
        << QByteArray();
    QTest::newRow("CSV per text")
        << "texte.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 16)
        << BOM + QByteArray("Art;Text;Einträge;Zeit;Stunden;Hinweis\r\n"
                            "Text;\"Angebot \"\"Müller; Söhne\"\"\";2;1:30:00;\"1,50\";\r\n"
                            "Text;\"Größe ändern, Übergabe an Frau Weiß\";1;0:20:00;\"0,33\";\r\n"
                            "Text;\"angebot \"\"müller; söhne\"\"\";1;0:15:00;\"0,25\";\r\n"
                            "Gesamt;;4;2:05:00;\"2,08\";\r\n")
        << QByteArray();
    QTest::newRow("CSV marks running and negative entries")
        << "laufend.log" << QStringList{QStringLiteral("--heute"), QStringLiteral("--csv")}
        << at(2027, 1, 1, 9, 59, 0)
        << BOM + QByteArray("Art;Datum;Start;Ende;Zeit;Stunden;Text;Hinweis\r\n"
                            "Eintrag;2027-01-01;08:00:00;09:30:00;1:30:00;\"1,50\";"
                            "\"Angebot Müller\";\r\n"
                            "Eintrag;2027-01-01;10:00:00;;-0:01:00;\"-0,02\";"
                            "\"Angebot Müller\";läuft, negativ\r\n"
                            "Tagessumme;2027-01-01;;;1:29:00;\"1,48\";;\r\n"
                            "Gesamt;;;;1:29:00;\"1,48\";;\r\n")
        << QByteArray();
    QTest::newRow("rounded up to 15 minutes: on the boundary, 0:00:00 and negative stay")
        << "runden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=15")}
        << at(2026, 12, 15, 8, 16, 40)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "Jeder Eintrag ist auf volle 15 Minuten aufgerundet; in Klammern die Zeit "
                      "ohne Rundung.\n"
                      "\n"
                      "Montag, 14.12.2026\n"
                      "  08:00:00  08:30:00   0:30:00   (0:30:00)  Auf der Grenze\n"
                      "  09:00:00  09:07:01   0:15:00   (0:07:01)  Angebot Müller\n"
                      "  10:00:00  10:00:00   0:00:00   (0:00:00)  Gleich beendet\n"
                      "  11:00:10  11:00:00  -0:00:10  (-0:00:10)  Uhr zurückgestellt  [negativ]\n"
                      "  12:00:00  12:00:01   0:15:00   (0:00:01)  Angebot Müller\n"
                      "  Summe                0:59:50   (0:36:52)\n"
                      "\n"
                      "Dienstag, 15.12.2026\n"
                      "  08:00:00  läuft      0:30:00   (0:16:40)  Läuft noch\n"
                      "  Summe                0:30:00   (0:16:40)\n"
                      "\n"
                      "Gesamt: 1:29:50 (1,50 Stunden) in 6 Einträgen, ohne Rundung 0:53:32\n")
        << QByteArray();
    QTest::newRow("rounded up to 6 minutes in the CSV, the running entry too")
        << "runden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=6"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 15, 8, 16, 40)
        << BOM + QByteArray("Rundung;\"Jeder Eintrag ist auf volle 6 Minuten aufgerundet.\"\r\n"
                            "Art;Datum;Start;Ende;Zeit;Stunden;Zeit ohne Rundung;Text;Hinweis\r\n"
                            "Eintrag;2026-12-14;08:00:00;08:30:00;0:30:00;\"0,50\";0:30:00;\"Auf "
                            "der Grenze\";\r\n"
                            "Eintrag;2026-12-14;09:00:00;09:07:01;0:12:00;\"0,20\";0:07:01;"
                            "\"Angebot Müller\";\r\n"
                            "Eintrag;2026-12-14;10:00:00;10:00:00;0:00:00;\"0,00\";0:00:00;"
                            "\"Gleich beendet\";\r\n"
                            "Eintrag;2026-12-14;11:00:10;11:00:00;-0:00:10;\"0,00\";-0:00:10;\"Uhr "
                            "zurückgestellt\";negativ\r\n"
                            "Eintrag;2026-12-14;12:00:00;12:00:01;0:06:00;\"0,10\";0:00:01;"
                            "\"Angebot Müller\";\r\n"
                            "Tagessumme;2026-12-14;;;0:47:50;\"0,80\";0:36:52;;\r\n"
                            "Eintrag;2026-12-15;08:00:00;;0:18:00;\"0,30\";0:16:40;\"Läuft "
                            "noch\";läuft\r\n"
                            "Tagessumme;2026-12-15;;;0:18:00;\"0,30\";0:16:40;;\r\n"
                            "Gesamt;;;;1:05:50;\"1,10\";0:53:32;;\r\n")
        << QByteArray();
    QTest::newRow("rounded up to 30 minutes per text")
        << "runden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=30"),
                       QStringLiteral("--nach-text"), QStringLiteral("--csv")}
        << at(2026, 12, 15, 8, 16, 40)
        << BOM + QByteArray("Rundung;\"Jeder Eintrag ist auf volle 30 Minuten aufgerundet.\"\r\n"
                            "Art;Text;Einträge;Zeit;Stunden;Zeit ohne Rundung;Hinweis\r\n"
                            "Text;\"Angebot Müller\";2;1:00:00;\"1,00\";0:07:02;\r\n"
                            "Text;\"Auf der Grenze\";1;0:30:00;\"0,50\";0:30:00;\r\n"
                            "Text;\"Läuft noch\";1;0:30:00;\"0,50\";0:16:40;läuft\r\n"
                            "Text;\"Gleich beendet\";1;0:00:00;\"0,00\";0:00:00;\r\n"
                            "Text;\"Uhr zurückgestellt\";1;-0:00:10;\"0,00\";-0:00:10;negativ\r\n"
                            "Gesamt;;6;1:59:50;\"2,00\";0:53:32;\r\n")
        << QByteArray();
    QTest::newRow("rounded per text and day: blocks, a run over midnight, the running entry")
        << "stufen.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=text-und-tag")}
        << at(2026, 12, 15, 8, 16, 40)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "Jeder Text ist je Tag auf volle 15 Minuten aufgerundet; in Klammern die "
                      "Zeit ohne Rundung.\n"
                      "\n"
                      "Montag, 14.12.2026\n"
                      "  1 Eintrag            0:30:00   (0:30:00)  Auf der Grenze\n"
                      "  2 Einträge           0:15:00   (0:12:01)  Kunde Müller: Angebot\n"
                      "  1 Eintrag            0:00:00   (0:00:00)  Gleich beendet\n"
                      "  1 Eintrag           -0:00:10  (-0:00:10)  Uhr zurückgestellt  [negativ]\n"
                      "  1 Eintrag            1:00:00   (0:50:00)  Serverumzug über Mitternacht\n"
                      "  Summe                1:44:50   (1:31:51)\n"
                      "\n"
                      "Dienstag, 15.12.2026\n"
                      "  1 Eintrag            0:30:00   (0:16:40)  Läuft noch  [läuft]\n"
                      "  Summe                0:30:00   (0:16:40)\n"
                      "\n"
                      "Gesamt: 2:14:50 (2,25 Stunden) in 7 Einträgen, ohne Rundung 1:48:31\n")
        << QByteArray();
    QTest::newRow("rounded per text and day in the CSV per day: a row per block")
        << "stufen.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=text-und-tag"), QStringLiteral("--csv")}
        << at(2026, 12, 15, 8, 16, 40)
        << BOM + QByteArray("Rundung;\"Jeder Text ist je Tag auf volle 15 Minuten "
                            "aufgerundet.\"\r\n"
                            "Art;Datum;Start;Ende;Zeit;Stunden;Zeit ohne Rundung;Text;Hinweis\r\n"
                            "Text;2026-12-14;;;0:30:00;\"0,50\";0:30:00;\"Auf der Grenze\";\r\n"
                            "Text;2026-12-14;;;0:15:00;\"0,25\";0:12:01;\"Kunde Müller: "
                            "Angebot\";\r\n"
                            "Text;2026-12-14;;;0:00:00;\"0,00\";0:00:00;\"Gleich beendet\";\r\n"
                            "Text;2026-12-14;;;-0:00:10;\"0,00\";-0:00:10;\"Uhr "
                            "zurückgestellt\";negativ\r\n"
                            "Text;2026-12-14;;;1:00:00;\"1,00\";0:50:00;\"Serverumzug über "
                            "Mitternacht\";\r\n"
                            "Tagessumme;2026-12-14;;;1:44:50;\"1,75\";1:31:51;;\r\n"
                            "Text;2026-12-15;;;0:30:00;\"0,50\";0:16:40;\"Läuft noch\";läuft\r\n"
                            "Tagessumme;2026-12-15;;;0:30:00;\"0,50\";0:16:40;;\r\n"
                            "Gesamt;;;;2:14:50;\"2,25\";1:48:31;;\r\n")
        << QByteArray();
    QTest::newRow("rounded per day: the entries without rounding, each day's sum rounded")
        << "stufen.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=tag")}
        << at(2026, 12, 15, 8, 16, 40)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "Jeder Tag ist auf volle 15 Minuten aufgerundet; in Klammern die Zeit ohne "
                      "Rundung.\n"
                      "\n"
                      "Montag, 14.12.2026\n"
                      "  08:00:00  08:30:00            (0:30:00)  Auf der Grenze\n"
                      "  09:00:00  09:07:01            (0:07:01)  Kunde Müller: Angebot\n"
                      "  10:00:00  10:00:00            (0:00:00)  Gleich beendet\n"
                      "  11:00:10  11:00:00           (-0:00:10)  Uhr zurückgestellt  [negativ]\n"
                      "  12:00:00  12:05:00            (0:05:00)  Kunde Müller: Angebot\n"
                      "  23:30:00  00:20:00            (0:50:00)  Serverumzug über Mitternacht\n"
                      "  Summe               1:44:50   (1:31:51)\n"
                      "\n"
                      "Dienstag, 15.12.2026\n"
                      "  08:00:00  läuft               (0:16:40)  Läuft noch\n"
                      "  Summe               0:30:00   (0:16:40)\n"
                      "\n"
                      "Gesamt: 2:14:50 (2,25 Stunden) in 7 Einträgen, ohne Rundung 1:48:31\n")
        << QByteArray();
    QTest::newRow("rounded per day, per text: each text's share of its days, hours adding up")
        << "stufen.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=tag"), QStringLiteral("--nach-text"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 15, 8, 16, 40)
        << BOM + QByteArray("Rundung;\"Jeder Tag ist auf volle 15 Minuten aufgerundet.\"\r\n"
                            "Art;Text;Einträge;Zeit;Stunden;Zeit ohne Rundung;Hinweis\r\n"
                            "Text;\"Serverumzug über Mitternacht\";1;0:57:03;\"0,95\";0:50:00;\r\n"
                            "Text;\"Auf der Grenze\";1;0:34:14;\"0,57\";0:30:00;\r\n"
                            "Text;\"Läuft noch\";1;0:30:00;\"0,50\";0:16:40;läuft\r\n"
                            "Text;\"Kunde Müller: Angebot\";2;0:13:43;\"0,23\";0:12:01;\r\n"
                            "Text;\"Gleich beendet\";1;0:00:00;\"0,00\";0:00:00;\r\n"
                            "Text;\"Uhr zurückgestellt\";1;-0:00:10;\"0,00\";-0:00:10;negativ\r\n"
                            "Gesamt;;7;2:14:50;\"2,25\";1:48:31;\r\n")
        << QByteArray();
    QTest::newRow("hundredths apportioned per text, where each line rounded alone gives 4,04")
        << "hundertstel.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--nach-text"), QStringLiteral("--csv")}
        << at(2026, 12, 16, 12, 0, 0)
        << BOM + QByteArray("Art;Text;Einträge;Zeit;Stunden;Hinweis\r\n"
                      "Text;\"Angebot\";1;1:00:20;\"1,01\";\r\n"
                      "Text;\"Besprechung\";1;1:00:20;\"1,01\";\r\n"
                      "Text;\"Protokoll\";1;1:00:20;\"1,00\";\r\n"
                      "Text;\"Rückruf\";1;1:00:20;\"1,00\";\r\n"
                      "Gesamt;;4;4:01:20;\"4,02\";\r\n")
        << QByteArray();
    QTest::newRow("hundredths apportioned per entry and per day")
        << "hundertstel.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--csv")}
        << at(2026, 12, 16, 12, 0, 0)
        << BOM + QByteArray("Art;Datum;Start;Ende;Zeit;Stunden;Text;Hinweis\r\n"
                      "Eintrag;2026-12-14;08:00:00;09:00:20;1:00:20;\"1,01\";\"Angebot\";\r\n"
                      "Eintrag;2026-12-14;09:00:20;10:00:40;1:00:20;\"1,01\";\"Besprechung\";\r\n"
                      "Eintrag;2026-12-14;10:00:40;11:01:00;1:00:20;\"1,00\";\"Rückruf\";\r\n"
                      "Eintrag;2026-12-14;11:01:00;12:01:20;1:00:20;\"1,00\";\"Protokoll\";\r\n"
                      "Tagessumme;2026-12-14;;;4:01:20;\"4,02\";;\r\n"
                      "Gesamt;;;;4:01:20;\"4,02\";;\r\n")
        << QByteArray();
    QTest::newRow("--ohne ignores case and spaces around, and counts what it left out")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--ohne=mittagspause")}
        << at(2026, 12, 16, 12, 0, 0)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "Auswahl: ohne „mittagspause“.\n"
                      "\n"
                      "     Zeit  Einträge  Text\n"
                      "  2:30:00         2  Kunde Müller: Angebot überarbeiten\n"
                      "  1:10:00         1  Kunde Schäfer: Angebot\n"
                      "  0:45:00         1  KUNDE MÜLLER: Besprechung\n"
                      "  0:25:00         1  Kunde Mueller: Rückfrage\n"
                      "  0:20:00         1  Kunde Müller\n"
                      "  0:20:00         1  Kunde Schäfer: Rückruf\n"
                      "  0:15:00         1  Telefon:ohne Leerzeichen\n"
                      "  0:05:00         1  : Nur ein Doppelpunkt\n"
                      "\n"
                      "Gesamt: 5:50:00 (5,83 Stunden) in 9 Einträgen\n")
        << QByteArray("pensumo-bericht: 2 Einträge ausgelassen (Mittagspause: 0:40:00; "
                      "mittagspause: 0:35:00).\n");
    QTest::newRow("--nur with a star matches umlauts in any case, not another spelling")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--nur"), QStringLiteral("kunde müller:*")}
        << at(2026, 12, 16, 12, 0, 0)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "Auswahl: nur „kunde müller:*“.\n"
                      "\n"
                      "     Zeit  Einträge  Text\n"
                      "  2:30:00         2  Kunde Müller: Angebot überarbeiten\n"
                      "  0:45:00         1  KUNDE MÜLLER: Besprechung\n"
                      "\n"
                      "Gesamt: 3:15:00 (3,25 Stunden) in 3 Einträgen\n")
        << QByteArray("pensumo-bericht: 8 Einträge ausgelassen (Kunde Schäfer: Angebot: 1:10:00; "
                      "Mittagspause: 0:40:00; mittagspause: 0:35:00; Kunde Mueller: Rückfrage: "
                      "0:25:00; Kunde Müller: 0:20:00; 3 weitere Texte: 0:40:00).\n");
    QTest::newRow("--nur twice and --ohne: kept by either, left out by the other")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--nur=*angebot*"), QStringLiteral("--nur=*Rück*"),
                       QStringLiteral("--ohne=kunde s*")}
        << at(2026, 12, 16, 12, 0, 0)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "Auswahl: nur „*angebot*“ oder „*Rück*“; ohne „kunde s*“.\n"
                      "\n"
                      "     Zeit  Einträge  Text\n"
                      "  2:30:00         2  Kunde Müller: Angebot überarbeiten\n"
                      "  0:25:00         1  Kunde Mueller: Rückfrage\n"
                      "\n"
                      "Gesamt: 2:55:00 (2,92 Stunden) in 3 Einträgen\n")
        << QByteArray("pensumo-bericht: 8 Einträge ausgelassen (Kunde Schäfer: Angebot: 1:10:00; "
                      "KUNDE MÜLLER: Besprechung: 0:45:00; Mittagspause: 0:40:00; mittagspause: "
                      "0:35:00; Kunde Müller: 0:20:00; 3 weitere Texte: 0:40:00).\n");
    QTest::newRow("per group: texts under their group, a text without a group alone")
        << "kunden.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--nach-gruppe")}
        << at(2026, 12, 16, 12, 0, 0)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "\n"
                      "     Zeit  Einträge  Gruppe: Text\n"
                      "  2:50:00         3  Kunde Müller\n"
                      "  2:30:00         2    Angebot überarbeiten\n"
                      "  0:20:00         1    Kunde Müller\n"
                      "  1:30:00         2  Kunde Schäfer\n"
                      "  1:10:00         1    Angebot\n"
                      "  0:20:00         1    Rückruf\n"
                      "  0:45:00         1  KUNDE MÜLLER\n"
                      "  0:45:00         1    Besprechung\n"
                      "  0:40:00         1  Mittagspause\n"
                      "  0:35:00         1  mittagspause\n"
                      "  0:25:00         1  Kunde Mueller\n"
                      "  0:25:00         1    Rückfrage\n"
                      "  0:15:00         1  Telefon:ohne Leerzeichen\n"
                      "  0:05:00         1  : Nur ein Doppelpunkt\n"
                      "\n"
                      "Gesamt: 7:05:00 (7,08 Stunden) in 11 Einträgen\n")
        << QByteArray();
    QTest::newRow("per group as CSV: a row for each group and for each text")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-gruppe"),
                       QStringLiteral("--csv"), QStringLiteral("--ohne=Mittagspause")}
        << at(2026, 12, 16, 12, 0, 0)
        << BOM + QByteArray("Auswahl;\"Auswahl: ohne „Mittagspause“.\"\r\n"
                            "Art;Gruppe;Text;Einträge;Zeit;Stunden;Hinweis\r\n"
                            "Gruppe;\"Kunde Müller\";;3;2:50:00;\"2,83\";\r\n"
                            "Text;\"Kunde Müller\";\"Kunde Müller: Angebot "
                            "überarbeiten\";2;2:30:00;\"2,50\";\r\n"
                            "Text;\"Kunde Müller\";\"Kunde Müller\";1;0:20:00;\"0,33\";\r\n"
                            "Gruppe;\"Kunde Schäfer\";;2;1:30:00;\"1,50\";\r\n"
                            "Text;\"Kunde Schäfer\";\"Kunde Schäfer: "
                            "Angebot\";1;1:10:00;\"1,17\";\r\n"
                            "Text;\"Kunde Schäfer\";\"Kunde Schäfer: "
                            "Rückruf\";1;0:20:00;\"0,33\";\r\n"
                            "Gruppe;\"KUNDE MÜLLER\";;1;0:45:00;\"0,75\";\r\n"
                            "Text;\"KUNDE MÜLLER\";\"KUNDE MÜLLER: "
                            "Besprechung\";1;0:45:00;\"0,75\";\r\n"
                            "Gruppe;\"Kunde Mueller\";;1;0:25:00;\"0,42\";\r\n"
                            "Text;\"Kunde Mueller\";\"Kunde Mueller: "
                            "Rückfrage\";1;0:25:00;\"0,42\";\r\n"
                            "Gruppe;\"Telefon:ohne Leerzeichen\";;1;0:15:00;\"0,25\";\r\n"
                            "Text;\"Telefon:ohne Leerzeichen\";\"Telefon:ohne "
                            "Leerzeichen\";1;0:15:00;\"0,25\";\r\n"
                            "Gruppe;\": Nur ein Doppelpunkt\";;1;0:05:00;\"0,08\";\r\n"
                            "Text;\": Nur ein Doppelpunkt\";\": Nur ein "
                            "Doppelpunkt\";1;0:05:00;\"0,08\";\r\n"
                            "Gesamt;;;9;5:50:00;\"5,83\";\r\n")
        << QByteArray("pensumo-bericht: 2 Einträge ausgelassen (Mittagspause: 0:40:00; "
                      "mittagspause: 0:35:00).\n");
    QTest::newRow("amounts without rounding per text, the cents apportioned")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--csv"), QStringLiteral("--satz=85")}
        << at(2026, 12, 16, 12, 0, 0)
        << BOM + QByteArray("Satz;\"Stundensatz: 85,00 €.\"\r\n"
                            "Art;Text;Einträge;Zeit;Stunden;Betrag;Hinweis\r\n"
                            "Text;\"Kunde Müller: Angebot "
                            "überarbeiten\";2;2:30:00;\"2,50\";\"212,50\";\r\n"
                            "Text;\"Kunde Schäfer: Angebot\";1;1:10:00;\"1,17\";\"99,45\";\r\n"
                            "Text;\"KUNDE MÜLLER: Besprechung\";1;0:45:00;\"0,75\";\"63,75\";\r\n"
                            "Text;\"Mittagspause\";1;0:40:00;\"0,67\";\"56,95\";\r\n"
                            "Text;\"mittagspause\";1;0:35:00;\"0,58\";\"49,30\";\r\n"
                            "Text;\"Kunde Mueller: Rückfrage\";1;0:25:00;\"0,42\";\"35,70\";\r\n"
                            "Text;\"Kunde Müller\";1;0:20:00;\"0,33\";\"28,05\";\r\n"
                            "Text;\"Kunde Schäfer: Rückruf\";1;0:20:00;\"0,33\";\"28,05\";\r\n"
                            "Text;\"Telefon:ohne Leerzeichen\";1;0:15:00;\"0,25\";\"21,25\";\r\n"
                            "Text;\": Nur ein Doppelpunkt\";1;0:05:00;\"0,08\";\"6,80\";\r\n"
                            "Gesamt;;11;7:05:00;\"7,08\";\"601,80\";\r\n")
        << QByteArray();
    QTest::newRow("amounts of the rounded hours per group")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--nach-gruppe"),
                       QStringLiteral("--satz=85,50"),
                       QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=text-und-tag"),
                       QStringLiteral("--ohne=mittagspause")}
        << at(2026, 12, 16, 12, 0, 0)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "Jeder Text ist je Tag auf volle 15 Minuten aufgerundet.\n"
                      "Auswahl: ohne „mittagspause“.\n"
                      "Stundensatz: 85,50 €.\n"
                      "\n"
                      "     Zeit  Stunden    Betrag  Einträge  Gruppe: Text\n"
                      "  3:00:00     3,00  256,50 €         3  Kunde Müller\n"
                      "  2:30:00     2,50  213,75 €         2    Angebot überarbeiten\n"
                      "  0:30:00     0,50   42,75 €         1    Kunde Müller\n"
                      "  1:45:00     1,75  149,63 €         2  Kunde Schäfer\n"
                      "  1:15:00     1,25  106,88 €         1    Angebot\n"
                      "  0:30:00     0,50   42,75 €         1    Rückruf\n"
                      "  0:45:00     0,75   64,13 €         1  KUNDE MÜLLER\n"
                      "  0:45:00     0,75   64,13 €         1    Besprechung\n"
                      "  0:30:00     0,50   42,75 €         1  Kunde Mueller\n"
                      "  0:30:00     0,50   42,75 €         1    Rückfrage\n"
                      "  0:15:00     0,25   21,38 €         1  : Nur ein Doppelpunkt\n"
                      "  0:15:00     0,25   21,38 €         1  Telefon:ohne Leerzeichen\n"
                      "\n"
                      "Gesamt: 6:30:00 (6,50 Stunden) in 9 Einträgen, ohne Rundung 5:50:00, Betrag "
                      "555,77 €\n")
        << QByteArray("pensumo-bericht: 2 Einträge ausgelassen (Mittagspause: 0:40:00; "
                      "mittagspause: 0:35:00).\n");
    QTest::newRow("amounts in the grid's sums")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--raster"),
                       QStringLiteral("--satz=85.5")}
        << at(2026, 12, 16, 12, 0, 0)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "Stundensatz: 85,50 €.\n"
                      "\n"
                      "KW 51/2026\n"
                      "  Mo 14.12.  Di 15.12.  Mi 16.12.  Do 17.12.  Fr 18.12.  Sa 19.12.  So "
                      "20.12.    Summe    Betrag  Text\n"
                      "    1:30:00    1:00:00                                                      "
                      "   2:30:00  213,75 €  Kunde Müller: Angebot überarbeiten\n"
                      "    1:10:00                                                                 "
                      "   1:10:00  100,04 €  Kunde Schäfer: Angebot\n"
                      "    0:45:00                                                                 "
                      "   0:45:00   64,13 €  KUNDE MÜLLER: Besprechung\n"
                      "    0:40:00                                                                 "
                      "   0:40:00   57,29 €  Mittagspause\n"
                      "               0:35:00                                                      "
                      "   0:35:00   49,59 €  mittagspause\n"
                      "    0:25:00                                                                 "
                      "   0:25:00   35,91 €  Kunde Mueller: Rückfrage\n"
                      "    0:20:00                                                                 "
                      "   0:20:00   28,22 €  Kunde Müller\n"
                      "               0:20:00                                                      "
                      "   0:20:00   28,22 €  Kunde Schäfer: Rückruf\n"
                      "    0:15:00                                                                 "
                      "   0:15:00   21,38 €  Telefon:ohne Leerzeichen\n"
                      "    0:05:00                                                                 "
                      "   0:05:00    6,84 €  : Nur ein Doppelpunkt\n"
                      "    5:10:00    1:55:00                                                      "
                      "   7:05:00  605,37 €  Summe\n"
                      "\n"
                      "Gesamt: 7:05:00 (7,08 Stunden) in 11 Einträgen, Betrag 605,37 €\n")
        << QByteArray();
    QTest::newRow("grid per group, rounded per text and day, with amounts")
        << "kunden.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                                       QStringLiteral("--raster"),
                                       QStringLiteral("--nach-gruppe"),
                                       QStringLiteral("--satz=85,50"),
                                       QStringLiteral("--runden=15"),
                                       QStringLiteral("--runden-je=text-und-tag"),
                                       QStringLiteral("--ohne=mittagspause")}
        << at(2026, 12, 16, 12, 0, 0)
        << QByteArray("Zeitraum: ab 14.12.2026\n"
                      "Jeder Text ist je Tag auf volle 15 Minuten aufgerundet.\n"
                      "Auswahl: ohne „mittagspause“.\n"
                      "Stundensatz: 85,50 €.\n"
                      "\n"
                      "KW 51/2026\n"
                      "  Mo 14.12.  Di 15.12.  Mi 16.12.  Do 17.12.  Fr 18.12.  Sa 19.12.  So "
                      "20.12.    Summe    Betrag  Gruppe\n"
                      "    2:00:00    1:00:00                                                      "
                      "   3:00:00  256,50 €  Kunde Müller\n"
                      "    1:15:00    0:30:00                                                      "
                      "   1:45:00  149,63 €  Kunde Schäfer\n"
                      "    0:45:00                                                                 "
                      "   0:45:00   64,13 €  KUNDE MÜLLER\n"
                      "    0:30:00                                                                 "
                      "   0:30:00   42,75 €  Kunde Mueller\n"
                      "    0:15:00                                                                 "
                      "   0:15:00   21,38 €  : Nur ein Doppelpunkt\n"
                      "    0:15:00                                                                 "
                      "   0:15:00   21,38 €  Telefon:ohne Leerzeichen\n"
                      "    5:00:00    1:30:00                                                      "
                      "   6:30:00  555,77 €  Summe\n"
                      "\n"
                      "Gesamt: 6:30:00 (6,50 Stunden) in 9 Einträgen, ohne Rundung 5:50:00, Betrag "
                      "555,77 €\n")
        << QByteArray("pensumo-bericht: 2 Einträge ausgelassen (Mittagspause: 0:40:00; "
                      "mittagspause: 0:35:00).\n");
    QTest::newRow("grid per group as CSV: a text without a group is a row of its own")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--raster"),
                       QStringLiteral("--nach-gruppe"), QStringLiteral("--csv")}
        << at(2026, 12, 16, 12, 0, 0)
        << BOM + QByteArray("Art;Woche;Gruppe;Mo;Di;Mi;Do;Fr;Sa;So;Summe;Stunden;Hinweis\r\n"
                            "Woche;KW 51/2026;;Mo 14.12.;Di 15.12.;Mi 16.12.;Do 17.12.;Fr 18.12.;"
                            "Sa 19.12.;So 20.12.;;;\r\n"
                            "Gruppe;KW 51/2026;\"Kunde Müller\";1:50:00;1:00:00;;;;;;2:50:00;"
                            "\"2,83\";\r\n"
                            "Gruppe;KW 51/2026;\"Kunde Schäfer\";1:10:00;0:20:00;;;;;;1:30:00;"
                            "\"1,50\";\r\n"
                            "Gruppe;KW 51/2026;\"KUNDE MÜLLER\";0:45:00;;;;;;;0:45:00;\"0,75\";\r\n"
                            "Gruppe;KW 51/2026;\"Mittagspause\";0:40:00;;;;;;;0:40:00;\"0,67\";\r\n"
                            "Gruppe;KW 51/2026;\"mittagspause\";;0:35:00;;;;;;0:35:00;\"0,58\";\r\n"
                            "Gruppe;KW 51/2026;\"Kunde Mueller\";0:25:00;;;;;;;0:25:00;\"0,42\";\r\n"
                            "Gruppe;KW 51/2026;\"Telefon:ohne Leerzeichen\";0:15:00;;;;;;;0:15:00;"
                            "\"0,25\";\r\n"
                            "Gruppe;KW 51/2026;\": Nur ein Doppelpunkt\";0:05:00;;;;;;;0:05:00;"
                            "\"0,08\";\r\n"
                            "Wochensumme;KW 51/2026;;5:10:00;1:55:00;;;;;;7:05:00;\"7,08\";\r\n"
                            "Gesamt;;;;;;;;;;7:05:00;\"7,08\";\r\n")
        << QByteArray();
    QTest::newRow("grid across week 53, the year's end and a run over midnight")
        << "jahreswechsel.log"
        << QStringList{QStringLiteral("--raster"), QStringLiteral("--bis=2027-12-31")}
        << at(2027, 1, 1)
        << QByteArray(
               "Zeitraum: bis 31.12.2027\n"
               "\n"
               "KW 52/2026\n"
               "  Mo 21.12.  Di 22.12.  Mi 23.12.  Do 24.12.  Fr 25.12.  Sa 26.12.  So 27.12.     "
               "Summe  Text\n"
               "                                                                      1:00:00   "
               "1:00:00  Vorige Woche\n"
               "                                                                      1:00:00   "
               "1:00:00  Summe\n"
               "\n"
               "KW 53/2026\n"
               "  Mo 28.12.  Di 29.12.  Mi 30.12.  Do 31.12.  Fr 01.01.  Sa 02.01.  So 03.01.     "
               "Summe  Text\n"
               "                                    27:03:00                                   "
               "27:03:00  Inventur\n"
               "    1:30:00                                                           1:00:00   "
               "2:30:00  Angebot Müller\n"
               "    1:15:00                                                                     "
               "1:15:00  Serverumzug über Mitternacht\n"
               "    0:20:00                                                                     "
               "0:20:00  Nachgetragen\n"
               "                                               -0:00:10                        "
               "-0:00:10  Uhr zurückgestellt  [negativ]\n"
               "    3:05:00                         27:03:00   -0:00:10               1:00:00  "
               "31:07:50  Summe\n"
               "\n"
               "KW 1/2027\n"
               "  Mo 04.01.  Di 05.01.  Mi 06.01.  Do 07.01.  Fr 08.01.  Sa 09.01.  So 10.01.     "
               "Summe  Text\n"
               "    0:45:00                                                                     "
               "0:45:00  Neue Woche\n"
               "    0:45:00                                                                     "
               "0:45:00  Summe\n"
               "\n"
               "Gesamt: 32:52:50 (32,88 Stunden) in 8 Einträgen\n")
        << QByteArray();
    QTest::newRow("grid as CSV with the running entry on a fixed clock")
        << "laufend.log" << QStringList{QStringLiteral("--raster"), QStringLiteral("--csv")}
        << at(2027, 1, 1, 11, 15, 30)
        << BOM + QByteArray("Art;Woche;Text;Mo;Di;Mi;Do;Fr;Sa;So;Summe;Stunden;Hinweis\r\n"
                            "Woche;KW 53/2026;;Mo 28.12.;Di 29.12.;Mi 30.12.;Do 31.12.;Fr 01.01.;"
                            "Sa 02.01.;So 03.01.;;;\r\n"
                            "Text;KW 53/2026;\"Angebot Müller\";;;;;2:45:30;;;2:45:30;\"2,76\";"
                            "läuft\r\n"
                            "Wochensumme;KW 53/2026;;;;;;2:45:30;;;2:45:30;\"2,76\";\r\n"
                            "Gesamt;;;;;;;;;;2:45:30;\"2,76\";\r\n")
        << QByteArray("pensumo-bericht: 1 Zeile übersprungen: 1 ohne lesbares Datum oder lesbare "
                      "Gesamtzeit.\n");
    QTest::newRow("the text view keeps texts that begin like formulas")
        << "formeln.log" << QStringList{QStringLiteral("--heute")} << at(2026, 12, 14)
        << QByteArray("Zeitraum: Montag, 14.12.2026\n"
                      "\n"
                      "Montag, 14.12.2026\n"
                      "  08:00:00  09:00:00  1:00:00  =HYPERLINK(\"http://example.org\";\"Klick\")\n"
                      "  09:00:00  09:30:00  0:30:00  +49 30 123456 anrufen\n"
                      "  10:00:00  10:15:00  0:15:00  -Rabatt für Jürgen prüfen\n"
                      "  11:00:00  11:20:00  0:20:00  @Müller: Rückfrage\n"
                      "  =1+1      12:00:00  0:10:00  Start als Formel\n"
                      "  Summe               2:15:00\n"
                      "\n"
                      "Gesamt: 2:15:00 (2,25 Stunden) in 5 Einträgen\n")
        << QByteArray();
    QTest::newRow("CSV per day: a field that begins like a formula gets an apostrophe")
        << "formeln.log" << QStringList{QStringLiteral("--heute"), QStringLiteral("--csv")}
        << at(2026, 12, 14)
        << BOM + QByteArray("Art;Datum;Start;Ende;Zeit;Stunden;Text;Hinweis\r\n"
                            "Eintrag;2026-12-14;08:00:00;09:00:00;1:00:00;\"1,00\";"
                            "\"'=HYPERLINK(\"\"http://example.org\"\";\"\"Klick\"\")\";\r\n"
                            "Eintrag;2026-12-14;09:00:00;09:30:00;0:30:00;\"0,50\";"
                            "\"'+49 30 123456 anrufen\";\r\n"
                            "Eintrag;2026-12-14;10:00:00;10:15:00;0:15:00;\"0,25\";"
                            "\"'-Rabatt für Jürgen prüfen\";\r\n"
                            "Eintrag;2026-12-14;11:00:00;11:20:00;0:20:00;\"0,33\";"
                            "\"'@Müller: Rückfrage\";\r\n"
                            "Eintrag;2026-12-14;'=1+1;12:00:00;0:10:00;\"0,17\";"
                            "\"Start als Formel\";\r\n"
                            "Tagessumme;2026-12-14;;;2:15:00;\"2,25\";;\r\n"
                            "Gesamt;;;;2:15:00;\"2,25\";;\r\n")
        << QByteArray();
    QTest::newRow("CSV as a grid: the same apostrophes")
        << "formeln.log"
        << QStringList{QStringLiteral("--heute"), QStringLiteral("--raster"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 14)
        << BOM + QByteArray("Art;Woche;Text;Mo;Di;Mi;Do;Fr;Sa;So;Summe;Stunden;Hinweis\r\n"
                            "Woche;KW 51/2026;;Mo 14.12.;Di 15.12.;Mi 16.12.;Do 17.12.;Fr 18.12.;"
                            "Sa 19.12.;So 20.12.;;;\r\n"
                            "Text;KW 51/2026;\"'=HYPERLINK(\"\"http://example.org\"\";\"\"Klick\"\")\";"
                            "1:00:00;;;;;;;1:00:00;\"1,00\";\r\n"
                            "Text;KW 51/2026;\"'+49 30 123456 anrufen\";0:30:00;;;;;;;0:30:00;"
                            "\"0,50\";\r\n"
                            "Text;KW 51/2026;\"'@Müller: Rückfrage\";0:20:00;;;;;;;0:20:00;"
                            "\"0,33\";\r\n"
                            "Text;KW 51/2026;\"'-Rabatt für Jürgen prüfen\";0:15:00;;;;;;;0:15:00;"
                            "\"0,25\";\r\n"
                            "Text;KW 51/2026;\"Start als Formel\";0:10:00;;;;;;;0:10:00;\"0,17\";\r\n"
                            "Wochensumme;KW 51/2026;;2:15:00;;;;;;;2:15:00;\"2,25\";\r\n"
                            "Gesamt;;;;;;;;;;2:15:00;\"2,25\";\r\n")
        << QByteArray();
}

void TestReport::reports() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, arguments);
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    copy_fixture(fixture);
    const ReportResult result = run(arguments, now);
    QCOMPARE(result.out, out);
    const QByteArray read_line =
        "pensumo-bericht: Protokoll: " + QDir(folder->path()).filePath(LOG_FILE_NAME).toUtf8() +
        '\n';
    QCOMPARE(result.err, read_line + err);
    QCOMPARE(result.exit_code, EXIT_REPORTED);
}

namespace {
enum class Setup { None, Log, Folder, Fifo, Huge, NoPermission };
}
Q_DECLARE_METATYPE(Setup)

void TestReport::errors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QByteArray>("err");

    const QByteArray help_hint("pensumo-bericht: Hilfe mit „pensumo-bericht --help“.\n");
    QTest::newRow("unknown long option")
        << QStringList{QStringLiteral("--wochen")} << Setup::Log
        << "pensumo-bericht: Unbekannte Option „--wochen“.\n" + help_hint;
    QTest::newRow("unknown short option")
        << QStringList{QStringLiteral("-x")} << Setup::Log
        << "pensumo-bericht: Unbekannte Option „-x“.\n" + help_hint;
    QTest::newRow("date missing") << QStringList{QStringLiteral("--von")} << Setup::Log
                                  << "pensumo-bericht: Nach „--von“ fehlt der Wert.\n" + help_hint;
    QTest::newRow("value to a switch")
        << QStringList{QStringLiteral("--heute=ja")} << Setup::Log
        << "pensumo-bericht: „--heute“ nimmt keinen Wert.\n" + help_hint;
    QTest::newRow("German date with a short year")
        << QStringList{QStringLiteral("--von=14.12.26")} << Setup::Log
        << "pensumo-bericht: „14.12.26“ bei --von ist kein Datum der Form TT.MM.JJJJ oder "
           "JJJJ-MM-TT, wie 14.12.2026 oder 2026-12-14.\n" +
               help_hint;
    QTest::newRow("ISO date with a one-digit month")
        << QStringList{QStringLiteral("--bis=2026-1-14")} << Setup::Log
        << "pensumo-bericht: „2026-1-14“ bei --bis ist kein Datum der Form TT.MM.JJJJ oder "
           "JJJJ-MM-TT, wie 14.12.2026 oder 2026-12-14.\n" +
               help_hint;
    QTest::newRow("no 30th of February")
        << QStringList{QStringLiteral("--bis"), QStringLiteral("2026-02-30")} << Setup::Log
        << "pensumo-bericht: „2026-02-30“ bei --bis: Dieses Datum gibt es nicht. Der Februar "
           "2026 hat 28 Tage.\n" +
               help_hint;
    QTest::newRow("no 31st of November, written the German way")
        << QStringList{QStringLiteral("--von=31.11.2026")} << Setup::Log
        << "pensumo-bericht: „31.11.2026“ bei --von: Dieses Datum gibt es nicht. Der November "
           "2026 hat 30 Tage.\n" +
               help_hint;
    QTest::newRow("no 29th of February outside a leap year")
        << QStringList{QStringLiteral("--von=29.2.2027")} << Setup::Log
        << "pensumo-bericht: „29.2.2027“ bei --von: Dieses Datum gibt es nicht. Der Februar "
           "2027 hat 28 Tage.\n" +
               help_hint;
    QTest::newRow("no day 0")
        << QStringList{QStringLiteral("--von=2026-12-00")} << Setup::Log
        << "pensumo-bericht: „2026-12-00“ bei --von: Dieses Datum gibt es nicht. Der Dezember "
           "2026 hat 31 Tage.\n" +
               help_hint;
    QTest::newRow("no month 13")
        << QStringList{QStringLiteral("--von=01.13.2026")} << Setup::Log
        << "pensumo-bericht: „01.13.2026“ bei --von: Dieses Datum gibt es nicht. Ein Jahr hat 12 "
           "Monate.\n" +
               help_hint;
    QTest::newRow("a date and a line break")
        << QStringList{QStringLiteral("--von=2026-12-14\n")} << Setup::Log
        << "pensumo-bericht: „2026-12-14\\x0a“ bei --von ist kein Datum der Form TT.MM.JJJJ "
           "oder JJJJ-MM-TT, wie 14.12.2026 oder 2026-12-14.\n" +
               help_hint;
    QTest::newRow("a status descriptor that is no number")
        << QStringList{QStringLiteral("--status-fd=drei")} << Setup::Log
        << "pensumo-bericht: „drei“ bei --status-fd ist keine Nummer eines "
           "Dateideskriptors.\n" +
               help_hint;
    QTest::newRow("an unknown option with an escape sequence")
        << QStringList{QStringLiteral("--\x1b[2J")} << Setup::Log
        << "pensumo-bericht: Unbekannte Option „--\\x1b[2J“.\n" + help_hint;
    QTest::newRow("an argument with an escape sequence")
        << QStringList{QStringLiteral("\x1b]0;Titel\x07")} << Setup::Log
        << "pensumo-bericht: Unerwartetes Argument „\\x1b]0;Titel\\x07“.\n" + help_hint;
    QTest::newRow("a rate with an escape sequence")
        << QStringList{QStringLiteral("--satz=85\x1b[2J")} << Setup::Log
        << "pensumo-bericht: „85\\x1b[2J“ bei --satz ist kein Betrag in Euro wie 85 oder "
           "85,50.\n" +
               help_hint;
    QTest::newRow("no year 0")
        << QStringList{QStringLiteral("--von=0000-01-01")} << Setup::Log
        << "pensumo-bericht: „0000-01-01“ bei --von: Dieses Datum gibt es nicht. Die Jahre zählen "
           "ab 1.\n" +
               help_hint;
    QTest::newRow("start after end")
        << QStringList{QStringLiteral("--von=2026-12-20"), QStringLiteral("--bis=2026-12-14")}
        << Setup::Log
        << "pensumo-bericht: Der Zeitraum ist leer: --von=2026-12-20 liegt nach "
           "--bis=2026-12-14.\n" +
               help_hint;
    QTest::newRow("two shortcuts")
        << QStringList{QStringLiteral("--woche"), QStringLiteral("--monat")} << Setup::Log
        << "pensumo-bericht: Nur ein Zeitraum auf einmal: „--woche“ und „--monat“ schließen "
           "einander aus.\n" +
               help_hint;
    QTest::newRow("shortcut and dates")
        << QStringList{QStringLiteral("--bis=2026-12-01"), QStringLiteral("--heute")} << Setup::Log
        << "pensumo-bericht: Nur ein Zeitraum auf einmal: „--heute“ und „--bis“ schließen "
           "einander aus.\n" +
               help_hint;
    QTest::newRow("start twice") << QStringList{QStringLiteral("--von=2026-01-01"),
                                                QStringLiteral("--von=2026-02-01")}
                                 << Setup::Log
                                 << "pensumo-bericht: „--von“ ist mehrfach angegeben.\n" +
                                        help_hint;
    QTest::newRow("an argument") << QStringList{QStringLiteral("bericht.txt")} << Setup::Log
                                 << "pensumo-bericht: Unerwartetes Argument „bericht.txt“.\n" +
                                        help_hint;
    QTest::newRow("named file missing")
        << QStringList{QStringLiteral("--datei=fehlt.log")} << Setup::Log
        << QByteArray("pensumo-bericht: Die Datei „fehlt.log“ gibt es nicht.\n");
    QTest::newRow("no log here and no menu folder known")
        << QStringList() << Setup::None
        << QByteArray("pensumo-bericht: Kein Protokoll gefunden: „tasks_log.tmp“ gibt es im "
                      "aktuellen Ordner nicht, und das Anwendungsmenü hat keinen Ordner, da HOME "
                      "nicht gesetzt ist.\n");
    QTest::newRow("a folder by the log's name")
        << QStringList() << Setup::Folder
        << QByteArray("pensumo-bericht: „tasks_log.tmp“ kann nicht gelesen werden: "
                      "„tasks_log.tmp“ ist keine gewöhnliche Datei, sondern ein Ordner.\n");
    QTest::newRow("a pipe by the log's name")
        << QStringList() << Setup::Fifo
        << QByteArray("pensumo-bericht: „tasks_log.tmp“ kann nicht gelesen werden: "
                      "„tasks_log.tmp“ ist keine gewöhnliche Datei, sondern eine benannte Pipe "
                      "(FIFO).\n");
    QTest::newRow("a log over 1 GiB")
        << QStringList() << Setup::Huge
        << QByteArray("pensumo-bericht: „tasks_log.tmp“ kann nicht gelesen werden: Die Datei ist "
                      "mit 1025 MB größer, als Pensumo lesen kann (höchstens 1024 MB).\n");
    QTest::newRow("rounding to no number")
        << QStringList{QStringLiteral("--runden=viertel")} << Setup::Log
        << "pensumo-bericht: „viertel“ bei --runden ist keine ganze Zahl von Minuten von 1 bis "
           "60, wie 15.\n" +
               help_hint;
    QTest::newRow("rounding to 0 minutes")
        << QStringList{QStringLiteral("--runden"), QStringLiteral("0")} << Setup::Log
        << "pensumo-bericht: „0“ bei --runden ist keine ganze Zahl von Minuten von 1 bis 60, wie "
           "15.\n" +
               help_hint;
    QTest::newRow("rounding to more than an hour")
        << QStringList{QStringLiteral("--runden=61")} << Setup::Log
        << "pensumo-bericht: „61“ bei --runden ist keine ganze Zahl von Minuten von 1 bis 60, wie "
           "15.\n" +
               help_hint;
    QTest::newRow("rounding to a fraction")
        << QStringList{QStringLiteral("--runden=7.5")} << Setup::Log
        << "pensumo-bericht: „7.5“ bei --runden ist keine ganze Zahl von Minuten von 1 bis 60, "
           "wie 15.\n" +
               help_hint;
    for (const char* rate : {"85 €", "-5", "1.000,00", "85,505", ",50", "85,"})
        QTest::addRow("a rate of \"%s\"", rate)
            << QStringList{QStringLiteral("--satz=") + QString::fromUtf8(rate)} << Setup::Log
            << "pensumo-bericht: „" + QByteArray(rate) +
                   "“ bei --satz ist kein Betrag in Euro wie 85 oder 85,50.\n" + help_hint;
    QTest::newRow("a rate twice")
        << QStringList{QStringLiteral("--satz=85"), QStringLiteral("--satz=90")} << Setup::Log
        << "pensumo-bericht: „--satz“ ist mehrfach angegeben.\n" + help_hint;
    QTest::newRow("a group's rate without its group")
        << QStringList{QStringLiteral("--satz==95")} << Setup::Log
        << "pensumo-bericht: „=95“ bei --satz nennt vor „=“ keine Gruppe, wie „Kunde "
           "Müller=95“.\n" +
               help_hint;
    QTest::newRow("one group's rate twice, spelt two ways")
        << QStringList{QStringLiteral("--satz=Kunde Müller=95"),
                       QStringLiteral("--satz=kunde mueller=90")}
        << Setup::Log
        << "pensumo-bericht: „Kunde Müller“ und „kunde mueller“ nennen dieselbe Gruppe; sie hat "
           "nur einen Satz.\n" +
               help_hint;
    QTest::newRow("a rounding level that does not exist")
        << QStringList{QStringLiteral("--runden=15"), QStringLiteral("--runden-je=woche")}
        << Setup::Log
        << "pensumo-bericht: „woche“ bei --runden-je ist keine Stufe: eintrag, text-und-tag oder "
           "tag.\n" +
               help_hint;
    QTest::newRow("a rounding level without rounding")
        << QStringList{QStringLiteral("--runden-je=tag")} << Setup::Log
        << "pensumo-bericht: --runden-je gilt nur mit --runden, das die Minuten nennt.\n" +
               help_hint;
    QTest::newRow("a pattern of spaces only")
        << QStringList{QStringLiteral("--ohne=Pause"), QStringLiteral("--ohne= ")} << Setup::Log
        << "pensumo-bericht: Nach „--ohne“ fehlt der Wert.\n" + help_hint;
    QTest::newRow("groups beside the text view")
        << QStringList{QStringLiteral("--nach-gruppe"), QStringLiteral("--nach-text")}
        << Setup::Log
        << "pensumo-bericht: „--nach-text“ und „--nach-gruppe“ schließen einander aus.\n" +
               help_hint;
    QTest::newRow("two views")
        << QStringList{QStringLiteral("--raster"), QStringLiteral("--nach-text")} << Setup::Log
        << "pensumo-bericht: „--nach-text“ und „--raster“ schließen einander aus.\n" + help_hint;
    QTest::newRow("CSV and workbook")
        << QStringList{QStringLiteral("--xlsx=b.xlsx"), QStringLiteral("--csv")} << Setup::Log
        << "pensumo-bericht: „--csv“ und „--xlsx“ schließen einander aus.\n" + help_hint;
    QTest::newRow("a view beside the workbook, which holds them all")
        << QStringList{QStringLiteral("--xlsx=b.xlsx"), QStringLiteral("--raster")} << Setup::Log
        << "pensumo-bericht: „--raster“ und „--xlsx“ schließen einander aus.\n" + help_hint;
    QTest::newRow("a workbook without a name")
        << QStringList{QStringLiteral("--xlsx=")} << Setup::Log
        << "pensumo-bericht: Nach „--xlsx“ fehlt der Wert.\n" + help_hint;
    QTest::newRow("a workbook without a log")
        << QStringList{QStringLiteral("--xlsx=b.xlsx")} << Setup::None
        << QByteArray("pensumo-bericht: Kein Protokoll gefunden: „tasks_log.tmp“ gibt es im "
                      "aktuellen Ordner nicht, und das Anwendungsmenü hat keinen Ordner, da HOME "
                      "nicht gesetzt ist.\n");
    QTest::newRow("a log without read permission")
        << QStringList() << Setup::NoPermission
        << QByteArray("pensumo-bericht: „tasks_log.tmp“ kann nicht gelesen werden: "
                      "Permission denied.\n");
}

void TestReport::errors() {
    QFETCH(QStringList, arguments);
    QFETCH(Setup, setup);
    QFETCH(QByteArray, err);

    const QString log = QString::fromLatin1(LOG_FILE_NAME);
    switch (setup) {
    case Setup::None:
        break;
    case Setup::Log:
        copy_fixture(QStringLiteral("texte.log"));
        break;
    case Setup::Folder:
        QVERIFY(QDir().mkdir(log));
        break;
    case Setup::Fifo:
        QCOMPARE(::mkfifo(LOG_FILE_NAME, 0600), 0);
        break;
    case Setup::Huge: {
        // Sparse: takes no room on the disk.
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize((qint64(1) << 30) + (qint64(1) << 20)));
        break;
    }
    case Setup::NoPermission:
        write_file(log, "2026-12-14|08:00:00|09:00:00|1:00:00|x|No Image|Stopped\n");
        QVERIFY(QFile::setPermissions(log, QFileDevice::WriteOwner));
        break;
    }
    const QStringList before = folder_entries();
    // Root reads every file, so the report runs as nobody there.
    const bool as_nobody = setup == Setup::NoPermission && ::geteuid() == 0;
    const ReportResult result = as_nobody ? run_as_nobody(arguments, at(2026, 12, 16))
                                          : run(arguments, at(2026, 12, 16));
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.exit_code, EXIT_USAGE_OR_FILE);
    QCOMPARE(folder_entries(), before);
}

namespace {
enum class Read { Here, Menu, Nothing };
}
Q_DECLARE_METATYPE(Read)

void TestReport::menu_folder_fallback_data() {
    QTest::addColumn<bool>("log_here");
    QTest::addColumn<bool>("log_in_menu_folder");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Read>("read");
    // When nothing is read; %1 stands for the menu's log.
    QTest::addColumn<QString>("error");

    QTest::newRow("the log here comes first")
        << true << true << QStringList() << Read::Here << QString();
    QTest::newRow("none here: the menu's log")
        << false << true << QStringList() << Read::Menu << QString();
    QTest::newRow("none anywhere")
        << false << false << QStringList() << Read::Nothing
        << QStringLiteral("Kein Protokoll gefunden: weder „tasks_log.tmp“ im aktuellen Ordner "
                          "noch „%1“ aus dem Anwendungsmenü.");
    QTest::newRow("a named file is never looked for elsewhere")
        << false << true << QStringList{QStringLiteral("--datei=tasks_log.tmp")} << Read::Nothing
        << QStringLiteral("Die Datei „tasks_log.tmp“ gibt es nicht.");
}

void TestReport::menu_folder_fallback() {
    QFETCH(bool, log_here);
    QFETCH(bool, log_in_menu_folder);
    QFETCH(QStringList, arguments);
    QFETCH(Read, read);
    QFETCH(QString, error);

    const QString here = QDir(folder->path()).filePath(LOG_FILE_NAME);
    const QString menu_folder = folder->filePath(QStringLiteral("home/.local/share/pensumo"));
    const QString menu_log = QDir(menu_folder).filePath(LOG_FILE_NAME);
    QVERIFY(QDir().mkpath(menu_folder));
    if (log_here)
        write_file(here, "2026-12-14|08:00:00|09:00:00|1:00:00|Hier|No Image|Stopped\n");
    if (log_in_menu_folder)
        write_file(menu_log, "2026-12-14|08:00:00|10:00:00|2:00:00|Menü|No Image|Stopped\n");

    const ReportResult result =
        run(arguments + QStringList{QStringLiteral("--nach-text")}, at(2026, 12, 16), menu_folder);
    if (read == Read::Nothing) {
        QCOMPARE(result.exit_code, EXIT_USAGE_OR_FILE);
        QCOMPARE(result.err, "pensumo-bericht: " + error.arg(menu_log).toUtf8() + '\n');
        return;
    }
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    const QString path = read == Read::Here ? here : menu_log;
    QCOMPARE(result.err, "pensumo-bericht: Protokoll: " + path.toUtf8() + '\n');
    QVERIFY(result.out.contains(read == Read::Here ? "Hier" : "Menü"));
}

namespace {

// A character a terminal acts on, other than the line ends and tabs the
// views write themselves.
bool acts_on_a_terminal(QByteArray output) {
    output.replace("\r\n", "\n");
    for (const QChar c : QString::fromUtf8(output)) {
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\n' && code != u'\t') || (code >= 0x7f && code <= 0x9f))
            return true;
    }
    return false;
}

} // namespace

void TestReport::control_characters_shown_as_escapes_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown_start");
    QTest::addColumn<QByteArray>("shown_text");

    QTest::newRow("a sequence that clears the line and prints a total of its own")
        << QByteArray("08:00:00") << QByteArray("Angebot\x1b[2K\x1b[1GGesamt: 99:00:00")
        << QByteArray("08:00:00") << QByteArray("Angebot\\x1b[2K\\x1b[1GGesamt: 99:00:00");
    QTest::newRow("C0 controls, NUL and backspace among them")
        << QByteArray("08:00:00")
        << QByteArray("a\0b\x07"
                      "c\bd",
                      7)
        << QByteArray("08:00:00") << QByteArray("a\\x00b\\x07c\\x08d");
    QTest::newRow("DEL") << QByteArray("08:00:00") << QByteArray("x\x7fy") << QByteArray("08:00:00")
                         << QByteArray("x\\x7fy");
    QTest::newRow("C1 in UTF-8, such as the one-character CSI")
        << QByteArray("08:00:00")
        << QByteArray("x\xc2\x9b"
                      "2J\xc2\x85y")
        << QByteArray("08:00:00") << QByteArray("x\\u009b2J\\u0085y");
    QTest::newRow("U+FFFE and U+FFFF, which are no characters")
        << QByteArray("08:00:00") << QByteArray("x\xef\xbf\xbey\xef\xbf\xbf")
        << QByteArray("08:00:00") << QByteArray("x\\ufffey\\uffff");
    QTest::newRow("tabs, umlauts and other scripts stay as they are")
        << QByteArray("08:00:00") << QByteArray("Größe\tändern ✓ Ω") << QByteArray("08:00:00")
        << QByteArray("Größe\tändern ✓ Ω");
    QTest::newRow("in a start time, which the per-day view shows as it stands")
        << QByteArray("08:00\x1b[8m") << QByteArray("Verborgen") << QByteArray("08:00\\x1b[8m")
        << QByteArray("Verborgen");
}

// Every view, the CSV included: it reaches a terminal whenever it is not
// redirected. Only the output changes; the log stays byte for byte.
void TestReport::control_characters_shown_as_escapes() {
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown_start);
    QFETCH(QByteArray, shown_text);
    const QByteArray log = "2026-12-14|" + start + "|09:00:00|1:00:00|" + text +
                           "|No Image|Stopped\n2026-12-14|10:00:00|11:00:00|1:00:00|Danach|No "
                           "Image|Stopped\n";
    write_file(QString::fromLatin1(LOG_FILE_NAME), log);

    const QByteArray text_total("Gesamt: 2:00:00");
    const QList<std::pair<QStringList, QByteArray>> views{
        {QStringList(), text_total},
        {QStringList{QStringLiteral("--nach-text")}, text_total},
        {QStringList{QStringLiteral("--csv")}, "\r\nGesamt;;;;2:00:00;\"2,00\";;\r\n"},
        {QStringList{QStringLiteral("--nach-text"), QStringLiteral("--csv")},
         "\r\nGesamt;;2;2:00:00;\"2,00\";\r\n"}};
    for (const auto& [view, total] : views) {
        const ReportResult result = run(view, at(2026, 12, 16));
        QCOMPARE(result.exit_code, EXIT_REPORTED);
        QVERIFY2(!acts_on_a_terminal(result.out), result.out.toPercentEncoding(" \n").constData());
        QVERIFY2(result.out.contains(shown_text), result.out.constData());
        QVERIFY2(result.out.contains(total), result.out.constData());
    }
    QVERIFY(run(QStringList(), at(2026, 12, 16)).out.contains("  " + shown_start + "  "));
    QCOMPARE(file_bytes(QString::fromLatin1(LOG_FILE_NAME)), log);
}

void TestReport::names_that_are_not_utf8_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("text");
    // "@" for the test's folder.
    QTest::addColumn<QByteArray>("err");

    const QByteArray latin1_log("latin\xe4/tasks_log.tmp");
    const QByteArray read_line("pensumo-bericht: Protokoll: @/latin\\xe4/tasks_log.tmp\n");
    QTest::newRow("value after =") << QList<QByteArray>{"--datei=" + latin1_log} << 0
                                   << QByteArray("Latin-1-Ordner") << read_line;
    QTest::newRow("value as the next argument") << QList<QByteArray>{"--datei", latin1_log} << 0
                                                << QByteArray("Latin-1-Ordner") << read_line;
    QTest::newRow("after another option's value")
        << QList<QByteArray>{"--von", "2026-12-14", "--datei", latin1_log} << 0
        << QByteArray("Latin-1-Ordner") << read_line;
    QTest::newRow("the name that a QString would have made of it")
        << QList<QByteArray>{"--datei=latin\xef\xbf\xbd/tasks_log.tmp"} << 0
        << QByteArray("Ersatzzeichen")
        << QByteArray("pensumo-bericht: Protokoll: @/latin\xef\xbf\xbd/tasks_log.tmp\n");
    QTest::newRow("a link whose target is not UTF-8")
        << QList<QByteArray>{"--datei=verweis.log"} << 0 << QByteArray("Latin-1-Ordner")
        << QByteArray("pensumo-bericht: Protokoll: @/verweis.log\n");
    QTest::newRow("missing, named with its bytes escaped")
        << QList<QByteArray>{"--datei=latin\xe4/fehlt.log"} << 2 << QByteArray()
        << QByteArray("pensumo-bericht: Die Datei „latin\\xe4/fehlt.log“ gibt es nicht.\n");
    QTest::newRow("a name that holds an escape sequence")
        << QList<QByteArray>{"--datei=\x1b[2Jfehlt.log"} << 2 << QByteArray()
        << QByteArray("pensumo-bericht: Die Datei „\\x1b[2Jfehlt.log“ gibt es nicht.\n");
}

void TestReport::names_that_are_not_utf8() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, err);
    for (const auto& [name, entry] :
         {std::pair<QByteArray, QByteArray>{"latin\xe4", "Latin-1-Ordner"},
          {"latin\xef\xbf\xbd", "Ersatzzeichen"}}) {
        QCOMPARE(::mkdir(name.constData(), 0700), 0);
        std::ofstream(std::string(name + '/' + LOG_FILE_NAME))
            << "2026-12-14|08:00:00|09:00:00|1:00:00|" << entry.constData()
            << "|No Image|Stopped\n";
    }
    QCOMPARE(::symlink("latin\xe4/tasks_log.tmp", "verweis.log"), 0);

    const ReportResult result = run(arguments + QList<QByteArray>{"--nach-text"}, at(2026, 12, 16));
    QCOMPARE(result.exit_code, exit_code);
    QCOMPARE(result.err, QByteArray(err).replace('@', QFile::encodeName(folder->path())));
    QVERIFY2(result.out.contains(text), result.out.constData());
}

namespace {
// Where the settings tests put the file, in the test's folder.
const QString SETTINGS_FILE = QStringLiteral("konfig/pensumo/bericht.conf");
} // namespace

void TestReport::settings_as_options_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("arguments");
    // The command line that gives the same report without the settings.
    QTest::addColumn<QStringList>("same_as");
    QTest::addColumn<bool>("read");

    const QString from = QStringLiteral("--von=2026-12-14");
    QTest::newRow("a line as its option")
        << QByteArray("runden = 15\n") << QStringList{from}
        << QStringList{from, QStringLiteral("--runden=15")} << true;
    QTest::newRow("comments in any encoding, blank lines, spaces, CR LF, a byte-order mark")
        << QByteArray("\xef\xbb\xbf# Abrechnung f\xfcr M\xfcller\r\n\r\n \t runden   =\t15  \r\n"
                      "   # eingerückt\r\n")
        << QStringList{from} << QStringList{from, QStringLiteral("--runden=15")} << true;
    QTest::newRow("a tab inside a pattern, which is no control character to refuse")
        << QByteArray("ohne = Mittags\tpause\n") << QStringList{from}
        << QStringList{from, QStringLiteral("--ohne=Mittags\tpause")} << true;
    QTest::newRow("options without a value alone on their lines")
        << QByteArray("nach-text\ncsv") << QStringList{from}
        << QStringList{from, QStringLiteral("--nach-text"), QStringLiteral("--csv")} << true;
    QTest::newRow("the command line's value replaces the line's")
        << QByteArray("runden = 15\n") << QStringList{from, QStringLiteral("--runden=30")}
        << QStringList{from, QStringLiteral("--runden=30")} << true;
    QTest::newRow("an option replaces the lines it excludes, and no others")
        << QByteArray("nach-text\ncsv\nrunden = 6\n")
        << QStringList{from, QStringLiteral("--raster")}
        << QStringList{from, QStringLiteral("--raster"), QStringLiteral("--csv"),
                       QStringLiteral("--runden=6")}
        << true;
    QTest::newRow("a view replaces the file's views, the grid's groups too")
        << QByteArray("raster\nnach-gruppe\n")
        << QStringList{from, QStringLiteral("--raster")}
        << QStringList{from, QStringLiteral("--raster")} << true;
    QTest::newRow("a grid per group in the file")
        << QByteArray("raster\nnach-gruppe\n") << QStringList{from}
        << QStringList{from, QStringLiteral("--raster"), QStringLiteral("--nach-gruppe")}
        << true;
    QTest::newRow("a range in the file, in German")
        << QByteArray("von = 15.12.2026\n") << QStringList()
        << QStringList{QStringLiteral("--von=2026-12-15")} << true;
    QTest::newRow("a range on the command line replaces all of the file's")
        << QByteArray("von = 15.12.2026\nbis = 15.12.2026\n")
        << QStringList{QStringLiteral("--bis=2026-12-14")}
        << QStringList{QStringLiteral("--bis=2026-12-14")} << true;
    QTest::newRow("none read, even one with a wrong line")
        << QByteArray("runden = viertel\n")
        << QStringList{from, QStringLiteral("--keine-einstellungen")}
        << QStringList{from} << false;
    QTest::newRow("help reads none") << QByteArray("runden = viertel\n")
                                     << QStringList{QStringLiteral("--help")}
                                     << QStringList{QStringLiteral("--help")} << false;
    QTest::newRow("an empty file") << QByteArray() << QStringList{from} << QStringList{from}
                                   << true;
    QTest::newRow("a level before the minutes it needs")
        << QByteArray("runden-je = tag\nrunden = 15\n") << QStringList{from}
        << QStringList{from, QStringLiteral("--runden=15"), QStringLiteral("--runden-je=tag")}
        << true;
    QTest::newRow("the view per day over the settings' view per group")
        << QByteArray("nach-gruppe\nsatz = 85\n") << QStringList{from, QStringLiteral("--nach-tag")}
        << QStringList{from, QStringLiteral("--satz=85")} << true;
    QTest::newRow("a level whose minutes the command line gives")
        << QByteArray("runden-je = text-und-tag\n")
        << QStringList{from, QStringLiteral("--runden=30")}
        << QStringList{from, QStringLiteral("--runden=30"),
                       QStringLiteral("--runden-je=text-und-tag")}
        << true;
}

// Against the command line it stands for, whose reports the rows above
// check; standard error names the file read after the log.
void TestReport::settings_as_options() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, same_as);
    QFETCH(bool, read);
    copy_fixture(QStringLiteral("runden.log"));
    QVERIFY(QDir().mkpath(QFileInfo(SETTINGS_FILE).path()));
    write_file(SETTINGS_FILE, file);
    const QDateTime now = at(2026, 12, 15, 8, 16, 40);
    const ReportResult expected = run(same_as, now);
    settings = QFile::encodeName(folder->filePath(SETTINGS_FILE)).toStdString();

    const ReportResult result = run(arguments, now);
    QCOMPARE(result.out, expected.out);
    QByteArray err = expected.err;
    if (read)
        err.insert(err.indexOf('\n') + 1,
                   "pensumo-bericht: Einstellungen: " + folder->filePath(SETTINGS_FILE).toUtf8() +
                       '\n');
    QCOMPARE(result.err, err);
    QCOMPARE(result.exit_code, expected.exit_code);
}

void TestReport::settings_line_refused_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("why");

    QTest::newRow("a value the command line refuses as well")
        << QByteArray("# Viertelstunden\n\nrunden = viertel\n") << 3
        << QByteArray("„viertel“ bei runden ist keine ganze Zahl von Minuten von 1 bis 60, wie "
                      "15.");
    QTest::newRow("a day that does not exist")
        << QByteArray("von = 31.11.2026\n") << 1
        << QByteArray("„31.11.2026“ bei von: Dieses Datum gibt es nicht. Der November 2026 hat "
                      "30 Tage.");
    QTest::newRow("an option given twice, at its second line")
        << QByteArray("runden = 15\nnach-text\nrunden = 30\n") << 3
        << QByteArray("„runden“ ist mehrfach angegeben.");
    QTest::newRow("two views, at the second")
        << QByteArray("nach-text\n# lieber das Raster\nraster\ncsv\n") << 3
        << QByteArray("„nach-text“ und „raster“ schließen einander aus.");
    QTest::newRow("a range that ends before it begins")
        << QByteArray("bis = 14.12.2026\nvon = 20.12.2026\n") << 2
        << QByteArray("Der Zeitraum ist leer: von=20.12.2026 liegt nach bis=14.12.2026.");
    QTest::newRow("an unknown option") << QByteArray("rundung = 15\n") << 1
                                       << QByteArray("Unbekannte Option „rundung“.");
    QTest::newRow("a one-letter name") << QByteArray("h\n") << 1
                                       << QByteArray("Unbekannte Option „h“.");
    QTest::newRow("written as on the command line")
        << QByteArray("--runden=15\n") << 1
        << QByteArray("Die Optionen stehen hier ohne Striche davor: „runden“ statt „--runden“.");
    QTest::newRow("the workbook, which every report would replace")
        << QByteArray("xlsx = abrechnung.xlsx\n") << 1
        << QByteArray("„xlsx“ gilt nur beim Aufruf, nicht in den Einstellungen.");
    QTest::newRow("the log, which every report would read")
        << QByteArray("datei = anderes.log\n") << 1
        << QByteArray("„datei“ gilt nur beim Aufruf, nicht in den Einstellungen.");
    QTest::newRow("the status, which only the program that starts the report reads")
        << QByteArray("status-fd = 1\n") << 1
        << QByteArray("„status-fd“ gilt nur beim Aufruf, nicht in den Einstellungen.");
    QTest::newRow("the version") << QByteArray("version\n") << 1
                                 << QByteArray("„version“ gilt nur beim Aufruf, nicht in den "
                                               "Einstellungen.");
    QTest::newRow("no value") << QByteArray("runden\n") << 1
                              << QByteArray("Nach „runden“ fehlt „= WERT“.");
    QTest::newRow("an empty value") << QByteArray("runden =  \n") << 1
                                    << QByteArray("Nach „runden“ fehlt „= WERT“.");
    QTest::newRow("a value to an option without one")
        << QByteArray("csv = ja\n") << 1
        << QByteArray("„csv“ nimmt keinen Wert; es steht allein auf seiner Zeile.");
    QTest::newRow("a group for an option without groups")
        << QByteArray("runden Kunde Müller = 15\n") << 1
        << QByteArray("„runden“ gilt nicht je Gruppe; eine Gruppe nennt nur „satz GRUPPE = "
                      "BETRAG“.");
    QTest::newRow("one group's rate twice")
        << QByteArray("satz Kunde Müller = 95\nsatz   Kunde Müller = 90\n") << 2
        << QByteArray("„satz Kunde Müller“ steht schon in Zeile 1.");
    QTest::newRow("one group's rate twice, spelt two ways")
        << QByteArray("satz Kunde Müller = 95\nsatz \"kunde mueller:\" = 90\n") << 2
        << QByteArray("„Kunde Müller“ und „\"kunde mueller:\"“ nennen dieselbe Gruppe; sie hat "
                      "nur einen Satz.");
    QTest::newRow("a group's rate that is no amount")
        << QByteArray("satz = 85\nsatz Kunde Müller = viel\n") << 2
        << QByteArray("„viel“ bei satz ist kein Betrag in Euro wie 85 oder 85,50.");
    QTest::newRow("no name") << QByteArray(" = 15\n") << 1
                             << QByteArray("Vor „=“ fehlt der Name der Option.");
    QTest::newRow("a value in Latin-1") << QByteArray("runden = 15\nvon = 1\xe4.12.2026\n") << 2
                                        << QByteArray("Die Zeile ist kein gültiges UTF-8.");
    QTest::newRow("a level without minutes anywhere, at the level's line as written")
        << QByteArray("ohne = Mittagspause\nrunden-je = tag\n") << 2
        << QByteArray("runden-je gilt nur mit runden, das die Minuten nennt.");
    QTest::newRow("control characters shown as escapes")
        << QByteArray("runden = 15\x1b[2J\n") << 1
        << QByteArray("„15\\x1b[2J“ bei runden ist keine ganze Zahl von Minuten von 1 bis 60, "
                      "wie 15.");
    // A NUL ends a number where it is read, and trimming takes a form feed or
    // U+0085 for space.
    QTest::newRow("a NUL after the minutes")
        << QByteArray("# Viertelstunden\nrunden = 15") + '\0' + "junk\n" << 2
        << QByteArray("„15\\x00junk“ bei runden enthält ein Steuerzeichen.");
    QTest::newRow("a NUL after the rate")
        << QByteArray("satz = 85") + '\0' + "junk\n" << 1
        << QByteArray("„85\\x00junk“ bei satz ist kein Betrag in Euro wie 85 oder 85,50.");
    QTest::newRow("a NUL after a day")
        << QByteArray("von = 14.12.2026") + '\0' + "junk\n" << 1
        << QByteArray("„14.12.2026\\x00junk“ bei von ist kein Datum der Form TT.MM.JJJJ oder "
                      "JJJJ-MM-TT, wie 14.12.2026 oder 2026-12-14.");
    QTest::newRow("a NUL after the level")
        << QByteArray("runden = 15\nrunden-je = tag") + '\0' + "junk\n" << 2
        << QByteArray("„tag\\x00junk“ bei runden-je ist keine Stufe: eintrag, text-und-tag oder "
                      "tag.");
    QTest::newRow("a NUL after a pattern")
        << QByteArray("nur = Kunde Müller") + '\0' + "junk\n" << 1
        << QByteArray("„Kunde Müller\\x00junk“ bei nur enthält ein Steuerzeichen.");
    QTest::newRow("a form feed after the minutes")
        << QByteArray("runden = 15\f\n") << 1
        << QByteArray("„15\\x0c“ bei runden enthält ein Steuerzeichen.");
    QTest::newRow("a C1 control after a pattern")
        << QByteArray("ohne = Mittagspause\xc2\x85\n") << 1
        << QByteArray("„Mittagspause\\u0085“ bei ohne enthält ein Steuerzeichen.");
}

// Status 2 before the log is read, the file and the line named; the menu's
// actions show the same words in a dialog.
void TestReport::settings_line_refused() {
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QByteArray, why);
    copy_fixture(QStringLiteral("runden.log"));
    QVERIFY(QDir().mkpath(QFileInfo(SETTINGS_FILE).path()));
    write_file(SETTINGS_FILE, file);
    settings = QFile::encodeName(folder->filePath(SETTINGS_FILE)).toStdString();

    const ReportResult result = run({QStringLiteral("--nach-text")}, at(2026, 12, 15));
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, "pensumo-bericht: Einstellungen „" +
                             folder->filePath(SETTINGS_FILE).toUtf8() + "“, Zeile " +
                             QByteArray::number(line) + ": " + why + '\n');
    QCOMPARE(result.exit_code, EXIT_USAGE_OR_FILE);
}

void TestReport::settings_not_readable_data() {
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("a named pipe, which nobody writes")
        << true
        << QByteArray("„bericht.conf“ ist keine gewöhnliche Datei, sondern eine benannte Pipe "
                      "(FIFO).");
    QTest::newRow("a file larger than settings can be")
        << false
        << QByteArray("Sie ist mit 65537 Bytes größer, als Einstellungen sein können (höchstens "
                      "65536 Bytes).");
}

void TestReport::settings_not_readable() {
    QFETCH(bool, pipe);
    QFETCH(QByteArray, why);
    copy_fixture(QStringLiteral("runden.log"));
    QVERIFY(QDir().mkpath(QFileInfo(SETTINGS_FILE).path()));
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(SETTINGS_FILE).constData(), 0600), 0);
    else
        write_file(SETTINGS_FILE, "runden = 15\n" + QByteArray(MAX_SETTINGS_BYTES - 11, '#'));
    settings = QFile::encodeName(folder->filePath(SETTINGS_FILE)).toStdString();

    const ReportResult result = run(QStringList(), at(2026, 12, 15));
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, "pensumo-bericht: Die Einstellungen „" +
                             folder->filePath(SETTINGS_FILE).toUtf8() +
                             "“ können nicht gelesen werden: " + why + '\n');
    QCOMPARE(result.exit_code, EXIT_USAGE_OR_FILE);
}

// The rates of groups go to the request in cents; white space around and
// inside the key counts for nothing.
void TestReport::group_rates_from_settings() {
    const SettingsRequest applied =
        apply_settings({"pensumo-bericht"},
                       "satz Kunde Müller = 95\nsatz\tKunde Weiß=80,50\n# satz Kunde Alt = 1\n",
                       QDate(2026, 12, 16));
    QVERIFY(!applied.error);
    QCOMPARE(applied.parsed.usage_error, std::nullopt);
    QCOMPARE(applied.parsed.request.rates.by_group,
             (QList<GroupRate>{{QStringLiteral("Kunde Müller"), 9500},
                               {QStringLiteral("Kunde Weiß"), 8050}}));
}

void TestReport::group_rates_found_data() {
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
void TestReport::group_rates_found() {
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

void TestReport::help_and_version() {
    const ReportResult help = run({QStringLiteral("--help")}, at(2026, 12, 16));
    QCOMPARE(help.exit_code, EXIT_REPORTED);
    QVERIFY(help.out.startsWith("Aufruf: pensumo-bericht [OPTION]...\n"));
    for (const QByteArray& line : help.out.split('\n'))
        QVERIFY2(QString::fromUtf8(line).size() <= 79, line.constData());
    for (const char* option : {"--von=DATUM",   "--bis=DATUM",       "--heute",
                               "--gestern",     "--woche",           "--letzte-woche",
                               "--monat",       "--letzter-monat",   "--nach-text",
                               "--raster",      "--runden=MINUTEN",  "--csv",
                               "--xlsx=DATEI",  "--datei=PFAD",      "--keine-einstellungen",
                               "-h, --help",    "-v, --version",     "--nur=MUSTER",
                               "--ohne=MUSTER", "--runden-je=STUFE", "--nach-gruppe",
                               "--satz=BETRAG", "--nach-tag"})
        QVERIFY2(help.out.contains(option), option);
    QCOMPARE(run({QStringLiteral("-h")}, at(2026, 12, 16)).out, help.out);

    const ReportResult version = run({QStringLiteral("--version")}, at(2026, 12, 16));
    QCOMPARE(version.exit_code, EXIT_REPORTED);
    QVERIFY(version.out.startsWith("pensumo-bericht (Pensumo) " PENSUMO_VERSION "\n"));
    QCOMPARE(version.err, QByteArray());
}

// The window holds its lock the whole time it is open; the report neither
// waits for it nor leaves anything behind.
void TestReport::reads_beside_an_open_window_and_writes_nothing() {
    copy_fixture(QStringLiteral("jahreswechsel.log"));
    LogFolder window_folder;
    QCOMPARE(window_folder.lock(), LogFolder::LockOutcome::Locked);
    const QStringList before = folder_entries();
    const QByteArray log_before = file_bytes(QString::fromLatin1(LOG_FILE_NAME));

    for (const QStringList& arguments :
         {QStringList(), QStringList{QStringLiteral("--nach-text"), QStringLiteral("--csv")}})
        QCOMPARE(run(arguments, at(2027, 1, 1)).exit_code, EXIT_REPORTED);
    QCOMPARE(folder_entries(), before);
    QCOMPARE(file_bytes(QString::fromLatin1(LOG_FILE_NAME)), log_before);
}

void TestReport::sums_stop_at_the_ends_of_the_range_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<QByteArray>("total");
    QTest::addColumn<QByteArray>("hours");
    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("positive") << max / 2 + 1 << max << QByteArray("2562047788015215:30:07")
                              << QByteArray("2562047788015215,50");
    QTest::newRow("negative") << -(max / 2 + 1) << -max << QByteArray("-2562047788015215:30:07")
                              << QByteArray("-2562047788015215,50");
}

// Tens of millions of the largest totals the window can write fit in a log
// of 1 GiB and would overflow a sum; the sums stop at the ends of the range
// instead of wrapping round (undefined, and fatal under the sanitizers).
void TestReport::sums_stop_at_the_ends_of_the_range() {
    QFETCH(qint64, seconds);
    QFETCH(qint64, sum);
    QFETCH(QByteArray, total);
    QFETCH(QByteArray, hours);
    RangeEntries report;
    const QByteArray line("2026-12-14|08:00:00|09:00:00|999999999:59:59|Riesig|No Image|Stopped");
    for (int row = 0; row < 3; ++row) {
        report.entries.append({QDate(2026, 12, 14),
                               row,
                               {quint32(report.bytes.size()), quint32(line.size())},
                               seconds,
                               false});
        report.bytes.append(line);
    }
    number_texts(report);
    QCOMPARE(total_seconds(report), sum);
    QCOMPARE(day_sums(report).first().seconds, sum);
    QCOMPARE(text_sums(report).first().seconds, sum);
    const QByteArray total_line = "Gesamt: " + total + " (" + hours + " Stunden) in 3 Einträgen\n";
    QVERIFY(days_text(report, {}).endsWith(total_line));
    QVERIFY(texts_text(report, {}).endsWith(total_line));
    const QByteArray days_csv_end = "Tagessumme;2026-12-14;;;" + total + ";\"" + hours +
                                    "\";;\r\nGesamt;;;;" + total + ";\"" + hours + "\";;\r\n";
    QVERIFY2(days_csv(report).endsWith(days_csv_end), days_csv(report).constData());
    const QByteArray texts_csv_end = "Gesamt;;3;" + total + ";\"" + hours + "\";\r\n";
    QVERIFY2(texts_csv(report).endsWith(texts_csv_end), texts_csv(report).constData());
}

namespace {

// "Sheet!A1" to the cell's type, value and number format as openpyxl reads
// them, "Sheet" to its frozen cell and autofilter, both "-" when unset, and
// "Sheet printed" to its orientation, paper size (9 is A4), pages wide and
// high, rows atop every page, the page header's left and right and the
// footer's centre.
QHash<QString, QString> spreadsheet_cells(const QString& workbook) {
    QProcess reader;
    reader.start(QStringLiteral(SYSTEM_PYTHON3),
                 {QStringLiteral(READ_WORKBOOK_SCRIPT), workbook});
    if (!reader.waitForFinished(60'000) || reader.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromUtf8(reader.readAllStandardError())}};
    QHash<QString, QString> cells;
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        QStringList fields;
        for (const QJsonValue& field : QJsonDocument::fromJson(line).array())
            fields << (field.isNull() ? QStringLiteral("-") : field.toString());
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

void TestReport::workbook_as_a_spreadsheet_reads_it_data() {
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
void TestReport::workbook_as_a_spreadsheet_reads_it() {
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

void TestReport::workbook_columns_add_up_data() {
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
void TestReport::workbook_columns_add_up() {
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

void TestReport::workbook_not_written_data() {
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
void TestReport::workbook_not_written() {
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

void TestReport::output_written_only_into_its_own_file_data() {
    QTest::addColumn<Swap>("swap");
    QTest::newRow("swapped before the library opens it") << Swap::BeforeWriting;
    QTest::newRow("swapped before the rename") << Swap::BeforeRenaming;
}

// Written through its descriptor, never again by its name: root writing into
// a person's folder writes no file that person chose.
void TestReport::output_written_only_into_its_own_file() {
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

void TestReport::writers_folder_reached_only_by_itself_data() {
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
void TestReport::writers_folder_reached_only_by_itself() {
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

QTEST_GUILESS_MAIN(TestReport)
#include "test_report.moc"
