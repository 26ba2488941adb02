// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile/settings_file.h"
#include "report/report_settings.h"
#include "report_fixture.h"

#include <QFileInfo>
#include <sys/stat.h>

// The settings file: its lines against the command line they stand for, each
// line it refuses, files it does not read, and the rates of groups.
class TestReportSettings : public QObject, protected ReportFolder {
    Q_OBJECT

private slots:
    void init() { enter(); }
    void cleanup() { leave(); }
    void settings_as_options_data();
    void settings_as_options();
    void settings_line_refused_data();
    void settings_line_refused();
    void settings_not_readable_data();
    void settings_not_readable();
    void group_rates_from_settings();
};

void TestReportSettings::settings_as_options_data() {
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
    QTest::newRow("the working-time record's lines as their options")
        << QByteArray("arbeitszeit\nsoll = 7:30\nsoll freitag = 6:00\nbundesland = by\n"
                      "pause = angebot*\npause = Gleich beendet\nurlaub = Läuft*\n"
                      "krank = Uhr*\nsaldo-vortrag = -3:15\n")
        << QStringList{from}
        << QStringList{from,
                       QStringLiteral("--arbeitszeit"),
                       QStringLiteral("--soll=7:30"),
                       QStringLiteral("--soll=freitag=6:00"),
                       QStringLiteral("--bundesland=by"),
                       QStringLiteral("--pause=angebot*"),
                       QStringLiteral("--pause=Gleich beendet"),
                       QStringLiteral("--urlaub=Läuft*"),
                       QStringLiteral("--krank=Uhr*"),
                       QStringLiteral("--saldo-vortrag=-3:15")}
        << true;
    QTest::newRow("the record replaces the lines that round, choose and bill")
        << QByteArray("runden = 15\nrunden-je = tag\nsatz = 85\nsatz Angebot Müller = 95\n"
                      "nur = Angebot*\nohne = Uhr*\nnach-gruppe\n")
        << QStringList{from, QStringLiteral("--arbeitszeit")}
        << QStringList{from, QStringLiteral("--arbeitszeit")} << true;
    QTest::newRow("a level whose minutes the command line gives")
        << QByteArray("runden-je = text-und-tag\n")
        << QStringList{from, QStringLiteral("--runden=30")}
        << QStringList{from, QStringLiteral("--runden=30"),
                       QStringLiteral("--runden-je=text-und-tag")}
        << true;
}

// Against the command line it stands for, whose reports the rows above
// check; standard error names the file read after the log.
void TestReportSettings::settings_as_options() {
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

void TestReportSettings::settings_line_refused_data() {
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
                      "BETRAG“, einen Wochentag nur „soll TAG = DAUER“.");    QTest::newRow("a state by its name, not its code")
        << QByteArray("pause = Mittagspause\nbundesland = Bayern\n") << 2
        << QByteArray("„Bayern“ bei bundesland ist kein Bundesland; es gilt eines der Kürzel BW, "
                      "BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH.");
    QTest::newRow("a Soll over 24 hours")
        << QByteArray("soll = 24:01\n") << 1
        << QByteArray("„24:01“ bei soll ist kein Soll eines Tages wie 8:00 oder 0:00, höchstens "
                      "24:00.");
    QTest::newRow("a weekday's Soll over 24 hours")
        << QByteArray("soll = 8:00\nsoll freitag = 25:00\n") << 2
        << QByteArray("„25:00“ bei soll freitag ist kein Soll eines Tages wie 8:00 oder 0:00, "
                      "höchstens 24:00.");
    QTest::newRow("a Soll for no weekday")
        << QByteArray("soll feiertag = 0:00\n") << 1
        << QByteArray("„feiertag“ bei soll ist kein Wochentag wie montag oder freitag.");
    QTest::newRow("one weekday's Soll twice, spelt another way")
        << QByteArray("soll Freitag = 6:00\nsoll freitag = 5:00\n") << 2
        << QByteArray("„soll freitag“ ist mehrfach angegeben.");
    QTest::newRow("a carried balance in decimal hours")
        << QByteArray("saldo-vortrag = 12,5\n") << 1
        << QByteArray("„12,5“ bei saldo-vortrag ist kein Saldo in Stunden und Minuten wie 12:30 "
                      "oder -3:15.");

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
void TestReportSettings::settings_line_refused() {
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

void TestReportSettings::settings_not_readable_data() {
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

void TestReportSettings::settings_not_readable() {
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
void TestReportSettings::group_rates_from_settings() {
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

QTEST_GUILESS_MAIN(TestReportSettings)
#include "test_report_settings.moc"
