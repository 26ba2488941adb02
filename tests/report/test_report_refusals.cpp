// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_fixture.h"

#include <fstream>
#include <sys/stat.h>

// What the report refuses, with status 2 and nothing written: each usage
// error, a log that is missing or no file to read, which log it falls back
// on, and names that are not UTF-8.
class TestReportRefusals : public QObject, protected ReportFolder {
    Q_OBJECT

private slots:
    void init() { enter(); }
    void cleanup() { leave(); }
    void errors_data();
    void errors();
    void menu_folder_fallback_data();
    void menu_folder_fallback();
    void names_that_are_not_utf8_data();
    void names_that_are_not_utf8();
};

namespace {
enum class Setup { None, Log, Folder, Fifo, Huge, NoPermission };
}
Q_DECLARE_METATYPE(Setup)

void TestReportRefusals::errors_data() {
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
    QTest::newRow("the working-time record rounded")
        << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--runden=15")}
        << Setup::Log
        << "pensumo-bericht: „--arbeitszeit“ und „--runden“ schließen einander aus.\n" + help_hint;
    QTest::newRow("the working-time record billed")
        << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--abrechnen=RE-1")}
        << Setup::Log
        << "pensumo-bericht: „--arbeitszeit“ und „--abrechnen“ schließen einander aus.\n" +
               help_hint;
    QTest::newRow("the working-time record of open entries only")
        << QStringList{QStringLiteral("--offen"), QStringLiteral("--arbeitszeit")} << Setup::Log
        << "pensumo-bericht: „--arbeitszeit“ und „--offen“ schließen einander aus.\n" + help_hint;
    const QByteArray not_a_number =
        "“ bei --abrechnen ist keine Rechnungsnummer: Sie darf weder leer sein noch "
        "Steuerzeichen, „;“ oder „\"“ enthalten.\n";
    QTest::newRow("a bill number of blanks")
        << QStringList{QStringLiteral("--abrechnen=  ")} << Setup::Log
        << "pensumo-bericht: „  " + not_a_number + help_hint;
    QTest::newRow("a bill number with the CSV's separator")
        << QStringList{QStringLiteral("--abrechnen=RE;1")} << Setup::Log
        << "pensumo-bericht: „RE;1" + not_a_number + help_hint;
    QTest::newRow("a bill number with a quote")
        << QStringList{QStringLiteral("--abrechnen=RE\"1")} << Setup::Log
        << "pensumo-bericht: „RE\"1" + not_a_number + help_hint;
    QTest::newRow("a bill number with an escape")
        << QStringList{QStringLiteral("--abrechnen=RE\x1b[31m1")} << Setup::Log
        << "pensumo-bericht: „RE\\x1b[31m1" + not_a_number + help_hint;
    QTest::newRow("a state the report does not know")
        << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--bundesland=XY")}
        << Setup::Log
        << "pensumo-bericht: „XY“ bei --bundesland ist kein Bundesland; es gilt eines der Kürzel "
           "BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH.\n" + help_hint;
    QTest::newRow("a weekday's Soll over 24 hours")
        << QStringList{QStringLiteral("--arbeitszeit"), QStringLiteral("--soll=samstag=24:30")}
        << Setup::Log
        << "pensumo-bericht: „24:30“ bei --soll samstag ist kein Soll eines Tages wie 8:00 oder "
           "0:00, höchstens 24:00.\n" + help_hint;
    QTest::newRow("a Soll below zero")
        << QStringList{QStringLiteral("--soll=-1:00")} << Setup::Log
        << "pensumo-bericht: „-1:00“ bei --soll ist kein Soll eines Tages wie 8:00 oder 0:00, "
           "höchstens 24:00.\n" + help_hint;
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

void TestReportRefusals::errors() {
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

void TestReportRefusals::menu_folder_fallback_data() {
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

void TestReportRefusals::menu_folder_fallback() {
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

void TestReportRefusals::names_that_are_not_utf8_data() {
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

void TestReportRefusals::names_that_are_not_utf8() {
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

QTEST_GUILESS_MAIN(TestReportRefusals)
#include "test_report_refusals.moc"
