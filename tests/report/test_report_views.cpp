// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile/log_folder.h"
#include "pensumo_version.h"
#include "report/report_output.h"
#include "report/report_range.h"
#include "report_fixture.h"

#include <limits>

// pensumo-bericht as a function: ranges, each view as text and CSV over the
// fixture logs against the outputs in tests/report/expected, control
// characters, sums at the ends of the range, help, and a log read beside an
// open window, each in a fresh folder.
class TestReportViews : public QObject, protected ReportFolder {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each data row, not once per test function, so a row finds none
    // of the files an earlier row wrote.
    void init() { enter(); }
    // Qt Test calls this after each row even when a check in it failed, so a failed row does not
    // leave its folder to the next one.
    void cleanup() { leave(); }
    // Qt Test pairs a test with its data by name: the slot with the suffix _data fills the table,
    // then the slot without it runs once per row. Renaming only one of the two breaks the pair.
    void shortcut_ranges_data();
    void shortcut_ranges();
    void range_descriptions_data();
    void range_descriptions();
    void reports_data();
    void reports();
    void control_characters_shown_as_escapes_data();
    void control_characters_shown_as_escapes();
    void help_and_version();
    void reads_beside_an_open_window_and_writes_nothing();
    void sums_stop_at_the_ends_of_the_range_data();
    void sums_stop_at_the_ends_of_the_range();
};

// Lets QTest::addColumn and QFETCH carry the enum in a QVariant. It has to stand outside any class
// or function and before the first addColumn<RangeShortcut>.
Q_DECLARE_METATYPE(RangeShortcut)

void TestReportViews::shortcut_ranges_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<RangeShortcut>("shortcut");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    // Both ends of a range belong to it, so a single day has the same date as first and last.
    QTest::newRow("today") << QDate(2026, 12, 14) << RangeShortcut::Today << QDate(2026, 12, 14)
                           << QDate(2026, 12, 14);
    QTest::newRow("yesterday on New Year's Day") << QDate(2027, 1, 1) << RangeShortcut::Yesterday
                                                 << QDate(2026, 12, 31) << QDate(2026, 12, 31);
    // The week runs to its Sunday, so the range also takes in days that lie after today.
    QTest::newRow("week from its Monday")
        << QDate(2026, 12, 14) << RangeShortcut::Week << QDate(2026, 12, 14) << QDate(2026, 12, 20);
    // Weeks begin on Monday. Counting from Sunday instead would give 20 to 26 December here.
    QTest::newRow("week from its Sunday")
        << QDate(2026, 12, 20) << RangeShortcut::Week << QDate(2026, 12, 14) << QDate(2026, 12, 20);
    // 1 January 2027 is a Friday, so its week begins four days earlier, on Monday 28 December.
    QTest::newRow("week 53 of 2026 reaches into 2027")
        << QDate(2027, 1, 1) << RangeShortcut::Week << QDate(2026, 12, 28) << QDate(2027, 1, 3);
    QTest::newRow("week 1 of 2026 starts in 2025")
        << QDate(2026, 1, 1) << RangeShortcut::Week << QDate(2025, 12, 29) << QDate(2026, 1, 4);
    // 4 January 2027 is itself a Monday. Last week ends the day before it and begins seven days
    // before it, on 28 December.
    QTest::newRow("last week across the year")
        << QDate(2027, 1, 4) << RangeShortcut::LastWeek << QDate(2026, 12, 28) << QDate(2027, 1, 3);
    QTest::newRow("month of a leap February")
        << QDate(2028, 2, 10) << RangeShortcut::Month << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    // The end of December cannot be found as the day before the first of month 13; the year has to
    // roll over with the month.
    QTest::newRow("December") << QDate(2026, 12, 31) << RangeShortcut::Month << QDate(2026, 12, 1)
                              << QDate(2026, 12, 31);
    // The mirror case: one month before January is month 12 of the year before, not month 0.
    QTest::newRow("last month from January is last year's December")
        << QDate(2027, 1, 15) << RangeShortcut::LastMonth << QDate(2026, 12, 1)
        << QDate(2026, 12, 31);
    // There is no 31 February, so the day of the month must not be carried into the month before.
    // The range still covers that month whole, from the 1st to the 29th.
    QTest::newRow("last month from the 31st is a leap February")
        << QDate(2028, 3, 31) << RangeShortcut::LastMonth << QDate(2028, 2, 1)
        << QDate(2028, 2, 29);
}

// Today comes from the row, so the result does not depend on the day the test runs. Both ends are
// compared at once as one ReportRange.
void TestReportViews::shortcut_ranges() {
    QFETCH(QDate, today);
    QFETCH(RangeShortcut, shortcut);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QCOMPARE(shortcut_range(shortcut, today), (ReportRange{first, last}));
}

void TestReportViews::range_descriptions_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("text");

    QTest::newRow("one day") << QDate(2027, 1, 1) << QDate(2027, 1, 1) << "Freitag, 01.01.2027";
    // The year is padded to four digits, so year 5 reads 0005.
    QTest::newRow("one day of year 5, its year in four digits")
        << QDate(5, 3, 1) << QDate(5, 3, 1) << "Dienstag, 01.03.0005";
    QTest::newRow("the last day of four-digit years")
        << QDate(9999, 12, 31) << QDate(9999, 12, 31) << "Freitag, 31.12.9999";
    // QDate has no year 0, so year -1 comes directly before year 1. The sign stands in front of
    // the four digits and does not count as one of them.
    QTest::newRow("one day before year 1")
        << QDate(-1, 12, 31) << QDate(-1, 12, 31) << "Sonntag, 31.12.-0001";
    // Four digits are the least, not the limit: a fifth digit is written out and nothing is cut
    // off.
    QTest::newRow("one day of year 10000")
        << QDate(10000, 1, 1) << QDate(10000, 1, 1) << "Samstag, 01.01.10000";
    // A range from a Monday to the Sunday after it gets its week number too. The year after the
    // slash belongs to the week, which is why it reads 2026 although the range ends in 2027.
    QTest::newRow("week 53") << QDate(2026, 12, 28) << QDate(2027, 1, 3)
                             << "28.12.2026 bis 03.01.2027 (KW 53/2026)";
    // The Thursday of this week is 1 January 2026, so it is week 1 of 2026 although three of its
    // days lie in 2025.
    QTest::newRow("week 1 counts to the year of its Thursday")
        << QDate(2025, 12, 29) << QDate(2026, 1, 4) << "29.12.2025 bis 04.01.2026 (KW 1/2026)";
    QTest::newRow("month") << QDate(2026, 3, 1) << QDate(2026, 3, 31)
                           << "01.03.2026 bis 31.03.2026 (März 2026)";
    // These seven days run from a Tuesday to a Monday. Length alone does not earn a week number;
    // the range has to begin on a Monday.
    QTest::newRow("seven days that are no week")
        << QDate(2026, 12, 15) << QDate(2026, 12, 21) << "15.12.2026 bis 21.12.2026";
    // A default QDate is invalid and stands for an open end. As the first date, in the next row,
    // it stands for an open start.
    QTest::newRow("open end") << QDate(2000, 1, 1) << QDate() << "ab 01.01.2000";
    QTest::newRow("open start") << QDate() << QDate(2026, 12, 31) << "bis 31.12.2026";
}

void TestReportViews::range_descriptions() {
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, text);
    QCOMPARE(describe_range({first, last}), text);
}

// Each row fixes the log, the arguments and the clock, so entries still running give the same
// totals on every run. The expected text on the error stream is kept apart from the line naming
// the log, whose path changes with the folder.
void TestReportViews::reports_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QDateTime>("now");
    // The file in tests/report/expected that holds the output.
    QTest::addColumn<QString>("expected");
    // After the line that names the file read.
    QTest::addColumn<QByteArray>("err");

    // Without arguments the report covers the current week, here 28 December 2026 to 3 January
    // 2027.
    QTest::newRow("this week is week 53, Monday 2026 to Sunday 2027")
        << "jahreswechsel.log" << QStringList() << at(2027, 1, 1)
        << "days-week-53.txt" << QByteArray();
    // 1 January 2027 lies in the week from 28 December, so last week is 21 to 27 December 2026.
    QTest::newRow("last week from New Year's Day")
        << "jahreswechsel.log" << QStringList{QStringLiteral("--letzte-woche")} << at(2027, 1, 1)
        << "days-last-week.txt" << QByteArray();
    // Only the end is given, which leaves the start of the range open. The option and its value
    // are two arguments here; other rows join them with an equals sign.
    QTest::newRow("per text, largest first, the negative total last")
        << "jahreswechsel.log"
        << QStringList{QStringLiteral("--nach-text"), QStringLiteral("--bis"),
                       QStringLiteral("2027-12-31")}
        << at(2027, 1, 1)
        << "texts-negative-last.txt" << QByteArray();
    QTest::newRow("dates as the report prints them, day and month with one digit too")
        << "jahreswechsel.log"
        << QStringList{QStringLiteral("--von=1.1.2027"), QStringLiteral("--bis"),
                       QStringLiteral("03.01.2027")}
        << at(2027, 1, 1)
        << "days-short-dates.txt" << QByteArray();
    // An empty range is still a report: it gives output, no further message and the same exit code
    // as the other rows.
    QTest::newRow("nothing in the range")
        << "jahreswechsel.log" << QStringList{QStringLiteral("--von=2030-01-01")} << at(2027, 1, 1)
        << "days-nothing-in-range.txt" << QByteArray();
    // The clock stands half a second past the full second, so the row also covers a fraction that
    // totals counted in whole seconds cannot hold.
    QTest::newRow("running entry counts up to the fixed clock")
        << "laufend.log" << QStringList{QStringLiteral("--heute")}
        << at(2027, 1, 1, 11, 15, 30, 500)
        << "days-running-entry.txt" << QByteArray();
    // The default week takes in the older row, so it is counted as skipped. The same log with
    // --heute or --von=2027-01-01 expects no such message: a row outside the range is not
    // reported.
    QTest::newRow("an older row left running has no total")
        << "laufend.log" << QStringList{QStringLiteral("--nach-text")} << at(2027, 1, 1, 11, 15, 30)
        << "texts-old-row-left-running.txt"
        << QByteArray("pensumo-bericht: 1 Zeile übersprungen: 1 ohne lesbares Datum oder lesbare "
                      "Gesamtzeit.\n");
    // The clock stands before the start of the running entry. Its time is shown below zero rather
    // than held at 0:00:00.
    QTest::newRow("running entry started after now is negative")
        << "laufend.log" << QStringList{QStringLiteral("--von=2027-01-01")}
        << at(2027, 1, 1, 9, 59, 0)
        << "days-running-entry-negative.txt" << QByteArray();
    // The message gives the sum first and then one count for each reason, 2 + 3 = 5. A reason with
    // no lines is left out, as the neighbouring rows show.
    QTest::newRow("skipped and unreadable lines, a byte-order mark, CR LF")
        << "kaputt.log" << QStringList{QStringLiteral("--monat")} << at(2026, 12, 16)
        << "days-skipped-lines.txt"
        << QByteArray("pensumo-bericht: 5 Zeilen übersprungen: 2 nicht im Format des "
                      "Protokolls, 3 ohne lesbares Datum oder lesbare Gesamtzeit.\n");
    // Line numbers count from 1 and include the skipped lines, so they match what an editor shows
    // for the log.
    QTest::newRow("lines that are not UTF-8 are skipped, the lines after them count")
        << "ungueltig.log" << QStringList{QStringLiteral("--heute"), QStringLiteral("--nach-text")}
        << at(2026, 12, 14)
        << "texts-not-utf8-skipped.txt"
        << QByteArray("pensumo-bericht: 2 Zeilen übersprungen: 2 nicht in gültigem UTF-8 "
                      "(Zeilen 3 und 5).\n");
    QTest::newRow("a log in Latin-1 names its first skipped lines")
        << "latin1.log" << QStringList{QStringLiteral("--heute"), QStringLiteral("--nach-text")}
        << at(2026, 12, 14)
        << "texts-latin1-log.txt"
        << QByteArray("pensumo-bericht: 7 Zeilen übersprungen: 7 nicht in gültigem UTF-8 "
                      "(Zeilen 1, 2, 3, 5, 6 und 2 weitere).\n");
    QTest::newRow("texts trimmed but case kept, per day")
        << "texte.log"
        << QStringList{QStringLiteral("--von"), QStringLiteral("2026-12-14"),
                       QStringLiteral("--bis"), QStringLiteral("2026-12-15")}
        << at(2026, 12, 16)
        << "days-texts-trimmed.txt" << QByteArray();
    QTest::newRow("CSV per day: quotes doubled, \";\" inside quotes, umlauts in UTF-8")
        << "texte.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--bis=2026-12-15"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 16)
        << "days-quotes.csv" << QByteArray();
    QTest::newRow("CSV per text")
        << "texte.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 16)
        << "texts.csv" << QByteArray();
    // One minute to ten on the fixed clock is before the running entry starts, so a single row
    // covers both marks.
    QTest::newRow("CSV marks running and negative entries")
        << "laufend.log" << QStringList{QStringLiteral("--heute"), QStringLiteral("--csv")}
        << at(2027, 1, 1, 9, 59, 0)
        << "days-running-and-negative.csv" << QByteArray();
    // A time already on a multiple of 15 minutes must not move up to the next one. The clock is
    // set to the second because it decides the length of the running entry before it is rounded.
    QTest::newRow("rounded up to 15 minutes: on the boundary, 0:00:00 and negative stay")
        << "runden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=15")}
        << at(2026, 12, 15, 8, 16, 40)
        << "days-rounded-15.txt" << QByteArray();
    // Six minutes are a tenth of an hour, so entries rounded up to this step have exact decimal
    // hours in the CSV.
    QTest::newRow("rounded up to 6 minutes in the CSV, the running entry too")
        << "runden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=6"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 15, 8, 16, 40)
        << "days-rounded-6.csv" << QByteArray();
    QTest::newRow("rounded up to 30 minutes per text")
        << "runden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=30"),
                       QStringLiteral("--nach-text"), QStringLiteral("--csv")}
        << at(2026, 12, 15, 8, 16, 40)
        << "texts-rounded-30.csv" << QByteArray();
    // Rounding one sum for each text on each day adds less than rounding each entry: two entries
    // of 5 minutes become 15 minutes together, but 30 when each is rounded by itself.
    QTest::newRow("rounded per text and day: blocks, a run over midnight, the running entry")
        << "stufen.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=text-und-tag")}
        << at(2026, 12, 15, 8, 16, 40)
        << "days-rounded-per-text-and-day.txt" << QByteArray();
    QTest::newRow("rounded per text and day in the CSV per day: a row per block")
        << "stufen.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=text-und-tag"), QStringLiteral("--csv")}
        << at(2026, 12, 15, 8, 16, 40)
        << "days-rounded-per-text-and-day.csv" << QByteArray();
    // Only the sum of the day is rounded, so the printed entries need not add up to it.
    QTest::newRow("rounded per day: the entries without rounding, each day's sum rounded")
        << "stufen.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=tag")}
        << at(2026, 12, 15, 8, 16, 40)
        << "days-rounded-per-day.txt" << QByteArray();
    // A day rounded as a whole has no rounded time per text. The added time is therefore shared
    // out among the texts of that day, so that the rows still add up to the total.
    QTest::newRow("rounded per day, per text: each text's share of its days, hours adding up")
        << "stufen.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=tag"), QStringLiteral("--nach-text"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 15, 8, 16, 40)
        << "texts-rounded-per-day.csv" << QByteArray();
    // A hundredth of an hour is 36 seconds, so most times do not fit the two decimals. Rounding
    // each row by itself lets the column drift away from its total; here it would reach 4,04.
    QTest::newRow("hundredths apportioned per text, where each line rounded alone gives 4,04")
        << "hundertstel.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--nach-text"), QStringLiteral("--csv")}
        << at(2026, 12, 16, 12, 0, 0)
        << "texts-hundredths-apportioned.csv" << QByteArray();
    QTest::newRow("hundredths apportioned per entry and per day")
        << "hundertstel.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--csv")}
        << at(2026, 12, 16, 12, 0, 0)
        << "days-hundredths-apportioned.csv" << QByteArray();
    // The pattern matches both spellings, but the message lists them apart, because texts that
    // differ in case stay different texts. Their times are those of the entries left out, the
    // longest first.
    QTest::newRow("--ohne ignores case and spaces around, and counts what it left out")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--ohne=mittagspause")}
        << at(2026, 12, 16, 12, 0, 0)
        << "texts-without.txt"
        << QByteArray("pensumo-bericht: 2 Einträge ausgelassen (Mittagspause: 0:40:00; "
                      "mittagspause: 0:35:00).\n");
    // Kunde Müller without a colon is left out too, since the pattern asks for the colon before
    // the star. The message names the five longest texts and adds up the others: 0:40:00 for three
    // more.
    QTest::newRow("--nur with a star matches umlauts in any case, not another spelling")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--nur"), QStringLiteral("kunde müller:*")}
        << at(2026, 12, 16, 12, 0, 0)
        << "texts-only-star.txt"
        << QByteArray("pensumo-bericht: 8 Einträge ausgelassen (Kunde Schäfer: Angebot: 1:10:00; "
                      "Mittagspause: 0:40:00; mittagspause: 0:35:00; Kunde Mueller: Rückfrage: "
                      "0:25:00; Kunde Müller: 0:20:00; 3 weitere Texte: 0:40:00).\n");
    // An entry needs to match just one of the --nur patterns, and --ohne then takes away from what
    // they kept. Kunde Schäfer: Angebot matches *angebot* but is dropped by kunde s*; Kunde
    // Mueller: Rückfrage stays through *Rück*.
    QTest::newRow("--nur twice and --ohne: kept by either, left out by the other")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--nur=*angebot*"), QStringLiteral("--nur=*Rück*"),
                       QStringLiteral("--ohne=kunde s*")}
        << at(2026, 12, 16, 12, 0, 0)
        << "texts-only-twice-and-without.txt"
        << QByteArray("pensumo-bericht: 8 Einträge ausgelassen (Kunde Schäfer: Angebot: 1:10:00; "
                      "KUNDE MÜLLER: Besprechung: 0:45:00; Mittagspause: 0:40:00; mittagspause: "
                      "0:35:00; Kunde Müller: 0:20:00; 3 weitere Texte: 0:40:00).\n");
    QTest::newRow("per group: texts under their group, a text without a group alone")
        << "kunden.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--nach-gruppe")}
        << at(2026, 12, 16, 12, 0, 0)
        << "groups.txt" << QByteArray();
    QTest::newRow("per group as CSV: a row for each group and for each text")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-gruppe"),
                       QStringLiteral("--csv"), QStringLiteral("--ohne=Mittagspause")}
        << at(2026, 12, 16, 12, 0, 0)
        << "groups.csv"
        << QByteArray("pensumo-bericht: 2 Einträge ausgelassen (Mittagspause: 0:40:00; "
                      "mittagspause: 0:35:00).\n");
    // Cents raise the same question as hundredths of an hour: amounts rounded row by row need not
    // add up to the rounded total, so they are apportioned.
    QTest::newRow("amounts without rounding per text, the cents apportioned")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text"),
                       QStringLiteral("--csv"), QStringLiteral("--satz=85")}
        << at(2026, 12, 16, 12, 0, 0)
        << "texts-amounts.csv" << QByteArray();
    // The rate is written with a decimal comma here and with a point in the next row; both forms
    // are accepted. The amounts follow from the rounded hours, not from the time logged.
    QTest::newRow("amounts of the rounded hours per group")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"),
                       QStringLiteral("--nach-gruppe"),
                       QStringLiteral("--satz=85,50"),
                       QStringLiteral("--runden=15"),
                       QStringLiteral("--runden-je=text-und-tag"),
                       QStringLiteral("--ohne=mittagspause")}
        << at(2026, 12, 16, 12, 0, 0)
        << "groups-amounts-rounded.txt"
        << QByteArray("pensumo-bericht: 2 Einträge ausgelassen (Mittagspause: 0:40:00; "
                      "mittagspause: 0:35:00).\n");
    QTest::newRow("amounts in the grid's sums")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--raster"),
                       QStringLiteral("--satz=85.5")}
        << at(2026, 12, 16, 12, 0, 0)
        << "grid-amounts.txt" << QByteArray();
    QTest::newRow("grid per group, rounded per text and day, with amounts")
        << "kunden.log" << QStringList{QStringLiteral("--von=2026-12-14"),
                                       QStringLiteral("--raster"),
                                       QStringLiteral("--nach-gruppe"),
                                       QStringLiteral("--satz=85,50"),
                                       QStringLiteral("--runden=15"),
                                       QStringLiteral("--runden-je=text-und-tag"),
                                       QStringLiteral("--ohne=mittagspause")}
        << at(2026, 12, 16, 12, 0, 0)
        << "grid-groups-amounts-rounded.txt"
        << QByteArray("pensumo-bericht: 2 Einträge ausgelassen (Mittagspause: 0:40:00; "
                      "mittagspause: 0:35:00).\n");
    QTest::newRow("grid per group as CSV: a text without a group is a row of its own")
        << "kunden.log"
        << QStringList{QStringLiteral("--von=2026-12-14"), QStringLiteral("--raster"),
                       QStringLiteral("--nach-gruppe"), QStringLiteral("--csv")}
        << at(2026, 12, 16, 12, 0, 0)
        << "grid-groups.csv" << QByteArray();
    QTest::newRow("grid across week 53, the year's end and a run over midnight")
        << "jahreswechsel.log"
        << QStringList{QStringLiteral("--raster"), QStringLiteral("--bis=2027-12-31")}
        << at(2027, 1, 1)
        << "grid-week-53.txt" << QByteArray();
    // The grid skips the same unreadable row as the view per text and reports it in the same
    // words, so the message does not depend on the view.
    QTest::newRow("grid as CSV with the running entry on a fixed clock")
        << "laufend.log" << QStringList{QStringLiteral("--raster"), QStringLiteral("--csv")}
        << at(2027, 1, 1, 11, 15, 30)
        << "grid-running-entry.csv"
        << QByteArray("pensumo-bericht: 1 Zeile übersprungen: 1 ohne lesbares Datum oder lesbare "
                      "Gesamtzeit.\n");
    QTest::newRow("the text view keeps texts that begin like formulas")
        << "formeln.log" << QStringList{QStringLiteral("--heute")} << at(2026, 12, 14)
        << "days-formulas.txt" << QByteArray();
    // A spreadsheet would evaluate such a field when it opens the CSV. The apostrophe in front
    // makes it plain text; the row before shows that the text view leaves the same log unchanged.
    QTest::newRow("CSV per day: a field that begins like a formula gets an apostrophe")
        << "formeln.log" << QStringList{QStringLiteral("--heute"), QStringLiteral("--csv")}
        << at(2026, 12, 14)
        << "days-formulas.csv" << QByteArray();
    // Time fields are taken from the log as text, so they can need quotes or an apostrophe as
    // well. A plain time has to stay bare, or a spreadsheet would no longer read it as a time.
    QTest::newRow("CSV per day: a time quoted, inert or both only where it needs it, texts again")
        << "zeiten.log" << QStringList{QStringLiteral("--heute"), QStringLiteral("--csv")}
        << at(2026, 12, 14)
        << "days-times-quoted.csv" << QByteArray();
    QTest::newRow("CSV as a grid: the same apostrophes")
        << "formeln.log"
        << QStringList{QStringLiteral("--heute"), QStringLiteral("--raster"),
                       QStringLiteral("--csv")}
        << at(2026, 12, 14)
        << "grid-formulas.csv" << QByteArray();
}

// Checks one row from end to end: output first, then the whole error stream, then the exit code.
// Comparing the error stream as a whole makes an unexpected message fail the row as surely as a
// missing one.
void TestReportViews::reports() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, arguments);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QFETCH(QByteArray, err);

    copy_fixture(fixture);
    const ReportResult result = run(arguments, now);
    compare_with_expected(result.out, expected);
    // Built at run time because each row has its own folder. It comes before the messages about
    // skipped or omitted entries.
    const QByteArray read_line =
        "pensumo-bericht: Protokoll: " + QDir(folder->path()).filePath(LOG_FILE_NAME).toUtf8() +
        '\n';
    QCOMPARE(result.err, read_line + err);
    // Skipped lines and omitted entries do not change the exit code.
    QCOMPARE(result.exit_code, EXIT_REPORTED);
}

namespace {

// A character a terminal acts on, other than the line ends and tabs the
// views write themselves.
bool acts_on_a_terminal(QByteArray output) {
    // Only the pair CR LF is a line end. A CR left alone moves the cursor back to the start of the
    // line, so it stays in and is found below.
    output.replace("\r\n", "\n");
    // The search needs characters, not bytes: 0x9f is a control character as U+009F, but also the
    // second byte of ß in UTF-8, which has to pass.
    for (const QChar c : QString::fromUtf8(output)) {
        const char16_t code = c.unicode();
        // Covers C0 except line feed and tab, then DEL at 0x7f and C1 from 0x80 to 0x9f. U+FFFE
        // and U+FFFF are not found here; the comparison with the shown text covers those.
        if ((code < 0x20 && code != u'\n' && code != u'\t') || (code >= 0x7f && code <= 0x9f))
            return true;
    }
    return false;
}

} // namespace

// start and text go into the log as raw bytes. The shown columns hold what must be printed
// instead, with a real backslash followed by the digits.
void TestReportViews::control_characters_shown_as_escapes_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown_start");
    QTest::addColumn<QByteArray>("shown_text");

    // The first sequence clears the line and the second moves the cursor to column 1, so a
    // terminal that obeyed them would show only the false total.
    QTest::newRow("a sequence that clears the line and prints a total of its own")
        << QByteArray("08:00:00") << QByteArray("Angebot\x1b[2K\x1b[1GGesamt: 99:00:00")
        << QByteArray("08:00:00") << QByteArray("Angebot\\x1b[2K\\x1b[1GGesamt: 99:00:00");
    // The length 7 is needed because QByteArray would otherwise stop at the NUL and keep only the
    // a. The literal is split after \x07 because c is a hex digit: unsplit, it would read as 0x7c,
    // the bar that separates the fields.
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
    // The start is not a readable time, yet the entry counts in full: the total expected below is
    // still 2:00:00.
    QTest::newRow("in a start time, which the per-day view shows as it stands")
        << QByteArray("08:00\x1b[8m") << QByteArray("Verborgen") << QByteArray("08:00\\x1b[8m")
        << QByteArray("Verborgen");
}

// Every view, the CSV included: it reaches a terminal whenever it is not
// redirected. Only the output changes; the log stays byte for byte.
void TestReportViews::control_characters_shown_as_escapes() {
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown_start);
    QFETCH(QByteArray, shown_text);
    // The bytes go in without escaping. The second entry shows that reading goes on after the
    // first line, and makes the true total 1:00:00 + 1:00:00.
    const QByteArray log = "2026-12-14|" + start + "|09:00:00|1:00:00|" + text +
                           "|No Image|Stopped\n2026-12-14|10:00:00|11:00:00|1:00:00|Danach|No "
                           "Image|Stopped\n";
    write_file(QString::fromLatin1(LOG_FILE_NAME), log);

    const QByteArray text_total("Gesamt: 2:00:00");
    // Each view is paired with its real total. The CSV totals include the line ends around them,
    // so they match only as a whole row and not as part of a text field.
    const QList<std::pair<QStringList, QByteArray>> views{
        {QStringList(), text_total},
        {QStringList{QStringLiteral("--nach-text")}, text_total},
        {QStringList{QStringLiteral("--csv")}, "\r\nGesamt;;;;2:00:00;\"2,00\";;\r\n"},
        {QStringList{QStringLiteral("--nach-text"), QStringLiteral("--csv")},
         "\r\nGesamt;;2;2:00:00;\"2,00\";\r\n"}};
    for (const auto& [view, total] : views) {
        // No range is given, so the current week counts. 16 December 2026 is a Wednesday, and its
        // week begins on the 14th, the date of both entries.
        const ReportResult result = run(view, at(2026, 12, 16));
        QCOMPARE(result.exit_code, EXIT_REPORTED);
        // On failure the output is printed percent-encoded, so the message does not send the very
        // characters it reports to the terminal. Spaces and line feeds stay readable.
        QVERIFY2(!acts_on_a_terminal(result.out), result.out.toPercentEncoding(" \n").constData());
        QVERIFY2(result.out.contains(shown_text), result.out.constData());
        QVERIFY2(result.out.contains(total), result.out.constData());
    }
    // Start times appear only in the view per day, so this is checked outside the loop. The two
    // spaces on either side tie the match to the whole column.
    QVERIFY(run(QStringList(), at(2026, 12, 16)).out.contains("  " + shown_start + "  "));
    QCOMPARE(file_bytes(QString::fromLatin1(LOG_FILE_NAME)), log);
}

void TestReportViews::help_and_version() {
    const ReportResult help = run({QStringLiteral("--help")}, at(2026, 12, 16));
    QCOMPARE(help.exit_code, EXIT_REPORTED);
    QVERIFY(help.out.startsWith("Aufruf: pensumo-bericht [OPTION]...\n"));
    // Decoded first, because the limit is for characters and an umlaut takes two bytes in UTF-8.
    for (const QByteArray& line : help.out.split('\n'))
        QVERIFY2(QString::fromUtf8(line).size() <= 79, line.constData());
    // A new option has to be added here by hand: the loop finds options missing from the help, but
    // not help texts missing from this list.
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
    // The version is joined to the text by the compiler, so PENSUMO_VERSION has to be a string
    // literal.
    QVERIFY(version.out.startsWith("pensumo-bericht (Pensumo) " PENSUMO_VERSION "\n"));
    // No log is read for --version, so the line naming the log is missing as well.
    QCOMPARE(version.err, QByteArray());
}

// The window holds its lock the whole time it is open; the report neither
// waits for it nor leaves anything behind.
void TestReportViews::reads_beside_an_open_window_and_writes_nothing() {
    copy_fixture(QStringLiteral("jahreswechsel.log"));
    LogFolder window_folder;
    QCOMPARE(window_folder.lock(), LogFolder::LockOutcome::Locked);
    // Taken after the lock, so that whatever locking puts into the folder belongs to the state
    // before the report and is not blamed on it.
    const QStringList before = folder_entries();
    const QByteArray log_before = file_bytes(QString::fromLatin1(LOG_FILE_NAME));

    for (const QStringList& arguments :
         {QStringList(), QStringList{QStringLiteral("--nach-text"), QStringLiteral("--csv")}})
        QCOMPARE(run(arguments, at(2027, 1, 1)).exit_code, EXIT_REPORTED);
    QCOMPARE(folder_entries(), before);
    // A list of entries need not show a change inside a file, so the bytes of the log are compared
    // too.
    QCOMPARE(file_bytes(QString::fromLatin1(LOG_FILE_NAME)), log_before);
}

void TestReportViews::sums_stop_at_the_ends_of_the_range_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<QByteArray>("total");
    QTest::addColumn<QByteArray>("hours");
    const qint64 max = std::numeric_limits<qint64>::max();
    // Half the maximum plus one is 2^62, so two entries exceed the maximum by exactly one second.
    // The maximum, 9223372036854775807 seconds, is 2562047788015215 hours and 1807 seconds, which
    // gives 30:07 and, in decimal hours, ,50.
    QTest::newRow("positive") << max / 2 + 1 << max << QByteArray("2562047788015215:30:07")
                              << QByteArray("2562047788015215,50");
    // The lower end is -max, not the minimum of the type, which has no positive counterpart and
    // could not be negated for printing. Two entries add up to exactly that minimum and must
    // already stop at -max.
    QTest::newRow("negative") << -(max / 2 + 1) << -max << QByteArray("-2562047788015215:30:07")
                              << QByteArray("-2562047788015215,50");
}

// Tens of millions of the largest totals the window can write fit in a log
// of 1 GiB and would overflow a sum; the sums stop at the ends of the range
// instead of wrapping round (undefined, and fatal under the sanitizers).
void TestReportViews::sums_stop_at_the_ends_of_the_range() {
    QFETCH(qint64, seconds);
    QFETCH(qint64, sum);
    QFETCH(QByteArray, total);
    QFETCH(QByteArray, hours);
    // Filled by hand instead of read from a log: even with the largest total in the line below, it
    // would take more than two million lines to reach the end of the range.
    RangeEntries report;
    const QByteArray line("2026-12-14|08:00:00|09:00:00|999999999:59:59|Riesig|No Image|Stopped");
    // The second entry reaches the end of the range; the third shows that the sum stays there.
    for (int row = 0; row < 3; ++row) {
        // Offset and length point to the line inside report.bytes, so the offset is taken before
        // the line is appended. The casts are needed because braces do not allow narrowing. The
        // seconds come from the row and need not agree with the total in the line.
        report.entries.append({QDate(2026, 12, 14),
                               row,
                               {quint32(report.bytes.size()), quint32(line.size())},
                               seconds,
                               false});
        report.bytes.append(line);
    }
    // Has to follow the last append, so that all three entries are numbered before the sums and
    // views below use them.
    number_texts(report);
    // The total, the sum per day and the sum per text are separate results, and each has to stop
    // at the end. With one day and one text, all three have the same value.
    QCOMPARE(total_seconds(report), sum);
    QCOMPARE(day_sums(report).first().seconds, sum);
    QCOMPARE(text_sums(report).first().seconds, sum);
    const QByteArray total_line = "Gesamt: " + total + " (" + hours + " Stunden) in 3 Einträgen\n";
    QVERIFY(days_text(report, {}).endsWith(total_line));
    QVERIFY(texts_text(report, {}).endsWith(total_line));
    // With a single day, the row for the day and the row for the whole range show the same limit,
    // so both sums are checked in the printed form too.
    const QByteArray days_csv_end = "Tagessumme;2026-12-14;;;" + total + ";\"" + hours +
                                    "\";;\r\nGesamt;;;;" + total + ";\"" + hours + "\";;\r\n";
    QVERIFY2(days_csv(report).endsWith(days_csv_end), days_csv(report).constData());
    const QByteArray texts_csv_end = "Gesamt;;3;" + total + ";\"" + hours + "\";\r\n";
    QVERIFY2(texts_csv(report).endsWith(texts_csv_end), texts_csv(report).constData());
}

// Runs the slots with a QCoreApplication, so no display is needed. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestReportViews)
#include "test_report_views.moc"
