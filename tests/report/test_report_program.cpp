// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile/log_file.h"
#include "pensumo_version.h"
#include "test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The installed form: pensumo-bericht started as a process, with its exit
// code, its output streams and the environment that leads to the menu's log.
class TestReportProgram : public QObject {
    Q_OBJECT

private slots:
    void init();
    void exit_codes_data();
    void exit_codes();
    void finds_the_menu_log_from_an_empty_home();
    void reads_the_settings_the_environment_names_data();
    void reads_the_settings_the_environment_names();
    void output_that_cannot_be_written();
    void ended_while_writing_leaves_nothing();
    void reads_a_name_that_is_not_utf8();
    void failures_end_in_a_message_data();
    void failures_end_in_a_message();
    void status_on_the_descriptor_named_data();
    void status_on_the_descriptor_named();

private:
    struct Run {
        int exit_code = -1;
        QByteArray out;
        QByteArray err;
    };
    Run run(const QStringList& arguments, const QProcessEnvironment& environment,
            const QString& output_file = {});
    Run run(QProcess& process);

    std::unique_ptr<QTemporaryDir> folder;
    QProcessEnvironment environment;
};

void TestReportProgram::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.insert(QStringLiteral("HOME"), folder->filePath(QStringLiteral("home")));
    QVERIFY(QDir().mkpath(folder->filePath(QStringLiteral("home"))));
    QVERIFY(QDir().mkpath(folder->filePath(QStringLiteral("work"))));
}

TestReportProgram::Run TestReportProgram::run(const QStringList& arguments,
                                              const QProcessEnvironment& process_environment,
                                              const QString& output_file) {
    QProcess process;
    process.setProgram(QStringLiteral(REPORT_PROGRAM_PATH));
    process.setArguments(arguments);
    process.setProcessEnvironment(process_environment);
    if (!output_file.isEmpty())
        process.setStandardOutputFile(output_file);
    return run(process);
}

TestReportProgram::Run TestReportProgram::run(QProcess& process) {
    process.setWorkingDirectory(folder->filePath(QStringLiteral("work")));
    process.start();
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void TestReportProgram::exit_codes_data() {
    QTest::addColumn<bool>("with_log");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit_code");
    // How each stream begins; an empty one must stay empty.
    QTest::addColumn<QByteArray>("out_start");
    QTest::addColumn<QByteArray>("err_start");

    QTest::newRow("help") << false << QStringList{QStringLiteral("--help")} << 0
                          << QByteArray("Aufruf: pensumo-bericht") << QByteArray();
    QTest::newRow("version") << false << QStringList{QStringLiteral("-v")} << 0
                             << QByteArray("pensumo-bericht (Pensumo) " PENSUMO_VERSION "\n")
                             << QByteArray();
    QTest::newRow("report") << true
                            << QStringList{QStringLiteral("--von=2026-12-14"),
                                           QStringLiteral("--nach-text")}
                            << 0 << QByteArray("Zeitraum: ab 14.12.2026\n")
                            << QByteArray("pensumo-bericht: Protokoll: ");
    QTest::newRow("unknown option")
        << true << QStringList{QStringLiteral("--gestern-abend")} << 2 << QByteArray()
        << QByteArray("pensumo-bericht: Unbekannte Option");
    QTest::newRow("bad date") << true << QStringList{QStringLiteral("--von=gestern")} << 2
                              << QByteArray() << QByteArray("pensumo-bericht: „gestern“");
    QTest::newRow("no log anywhere")
        << false << QStringList() << 2 << QByteArray()
        << QByteArray("pensumo-bericht: Kein Protokoll gefunden: weder „tasks_log.tmp“");
    QTest::newRow("folder as file")
        << false << QStringList{QStringLiteral("--datei=.")} << 2 << QByteArray()
        << QByteArray("pensumo-bericht: „.“ kann nicht gelesen");
}

void TestReportProgram::exit_codes() {
    QFETCH(bool, with_log);
    QFETCH(QStringList, arguments);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, out_start);
    QFETCH(QByteArray, err_start);

    if (with_log)
        QVERIFY(QFile::copy(QStringLiteral(REPORT_FIXTURES "/texte.log"),
                            folder->filePath(QStringLiteral("work/tasks_log.tmp"))));
    const Run result = run(arguments, environment);
    QCOMPARE(result.exit_code, exit_code);
    const auto begins = [](const QByteArray& stream, const QByteArray& start) {
        return start.isEmpty() ? stream.isEmpty() : stream.startsWith(start);
    };
    QVERIFY2(begins(result.out, out_start), result.out.constData());
    QVERIFY2(begins(result.err, err_start), result.err.constData());
}

// Started in an empty folder, as from a terminal in the home folder, the
// report reads the log the menu entry's Pensumo keeps.
void TestReportProgram::finds_the_menu_log_from_an_empty_home() {
    const QString menu_log = folder->filePath(QStringLiteral("home/.local/share/pensumo/") +
                                              QString::fromLatin1(LOG_FILE_NAME));
    QVERIFY(QDir().mkpath(QFileInfo(menu_log).path()));
    QVERIFY(QFile::copy(QStringLiteral(REPORT_FIXTURES "/texte.log"), menu_log));

    const Run result =
        run({QStringLiteral("--von=2026-12-14"), QStringLiteral("--nach-text")}, environment);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, "pensumo-bericht: Protokoll: " + menu_log.toUtf8() + '\n');
    QVERIFY(result.out.contains("Gesamt: 2:05:00 (2,08 Stunden) in 4 Einträgen\n"));
    QCOMPARE(folder_entries(folder->filePath(QStringLiteral("work"))), QStringList());

    QProcessEnvironment elsewhere = environment;
    elsewhere.insert(QStringLiteral("XDG_DATA_HOME"), folder->filePath(QStringLiteral("daten")));
    QCOMPARE(run({}, elsewhere).exit_code, 2);
}

void TestReportProgram::reads_the_settings_the_environment_names_data() {
    QTest::addColumn<QString>("config_home");
    // Below the test's folder.
    QTest::addColumn<QString>("settings");
    QTest::newRow("under the home folder")
        << QString() << QStringLiteral("home/.config/pensumo/bericht.conf");
    QTest::newRow("in XDG_CONFIG_HOME")
        << QStringLiteral("@/konfig") << QStringLiteral("konfig/pensumo/bericht.conf");
    QTest::newRow("a relative XDG_CONFIG_HOME is ignored")
        << QStringLiteral("konfig") << QStringLiteral("home/.config/pensumo/bericht.conf");
}

// A broken file in the other place shows that only the one named is read.
void TestReportProgram::reads_the_settings_the_environment_names() {
    QFETCH(QString, config_home);
    QFETCH(QString, settings);
    const QString log = folder->filePath(QStringLiteral("work/tasks_log.tmp"));
    QVERIFY(QFile::copy(QStringLiteral(REPORT_FIXTURES "/texte.log"), log));
    for (const QString& place : {QStringLiteral("home/.config/pensumo/bericht.conf"),
                                 QStringLiteral("konfig/pensumo/bericht.conf")}) {
        QVERIFY(QDir().mkpath(QFileInfo(folder->filePath(place)).path()));
        write_file(folder->filePath(place), place == settings ? "runden = 30\n" : "kaputt\n");
    }
    QProcessEnvironment configured = environment;
    if (!config_home.isEmpty())
        configured.insert(QStringLiteral("XDG_CONFIG_HOME"),
                          QString(config_home).replace(u'@', folder->path()));

    const Run result = run({QStringLiteral("--von=2026-12-14")}, configured);
    const Run expected =
        run({QStringLiteral("--von=2026-12-14"), QStringLiteral("--runden=30"),
             QStringLiteral("--keine-einstellungen")},
            configured);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, "pensumo-bericht: Protokoll: " + log.toUtf8() +
                             "\npensumo-bericht: Einstellungen: " +
                             folder->filePath(settings).toUtf8() + '\n');
    QCOMPARE(result.out, expected.out);
    QVERIFY(result.out.contains("Jeder Eintrag ist auf volle 30 Minuten aufgerundet"));
}

void TestReportProgram::output_that_cannot_be_written() {
    QVERIFY(QFile::copy(QStringLiteral(REPORT_FIXTURES "/texte.log"),
                        folder->filePath(QStringLiteral("work/tasks_log.tmp"))));
    const Run result =
        run({QStringLiteral("--von=2026-12-14")}, environment, QStringLiteral("/dev/full"));
    QCOMPARE(result.exit_code, 1);
    QVERIFY2(result.err.contains("pensumo-bericht: Die Ausgabe konnte nicht geschrieben werden"),
             result.err.constData());
}

// As the menu's action ends a report at its time limit: the hidden file the
// workbook was growing in goes with the report.
void TestReportProgram::ended_while_writing_leaves_nothing() {
    const QString work = folder->filePath(QStringLiteral("work"));
    QFile log(work + QStringLiteral("/tasks_log.tmp"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    for (int day = 0; day < 200'000; ++day)
        log.write("2020-01-01|08:00:00|09:30:00|1:30:00|Angebot Müller|No Image|Stopped\n");
    log.close();
    QProcess process;
    process.setProgram(QStringLiteral(REPORT_PROGRAM_PATH));
    process.setArguments({QStringLiteral("--von=2000-01-01"), QStringLiteral("--xlsx=mappe.xlsx")});
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work);
    process.start();
    QVERIFY(process.waitForStarted());

    const QStringList hidden{QStringLiteral(".mappe.xlsx.*")};
    const QDir::Filters filters = QDir::Files | QDir::Hidden;
    while (QDir(work).entryList(hidden, filters).isEmpty() &&
           process.state() == QProcess::Running)
        QTest::qWait(5);
    QVERIFY2(process.state() == QProcess::Running, "the report ended before its file was made");
    process.terminate();
    QVERIFY(process.waitForFinished(60'000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("tasks_log.tmp")});
}

// QProcess passes its arguments as UTF-8; the shell passes the bytes.
void TestReportProgram::reads_a_name_that_is_not_utf8() {
    const QByteArray folder_name =
        QFile::encodeName(folder->filePath(QStringLiteral("work"))) + "/latin\xe4";
    QCOMPARE(::mkdir(folder_name.constData(), 0700), 0);
    QVERIFY(QFile::copy(QStringLiteral(REPORT_FIXTURES "/texte.log"),
                        folder->filePath(QStringLiteral("work/texte.log"))));
    QCOMPARE(::rename(QFile::encodeName(folder->filePath(QStringLiteral("work/texte.log"))),
                      folder_name + "/tasks_log.tmp"),
             0);

    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"),
                          QStringLiteral("exec \"$0\" --von=2026-12-14 --nach-text "
                                         "--datei=\"$(printf 'latin\\344')/tasks_log.tmp\""),
                          QStringLiteral(REPORT_PROGRAM_PATH)});
    process.setProcessEnvironment(environment);
    const Run result = run(process);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, "pensumo-bericht: Protokoll: " +
                             QFile::encodeName(folder->filePath(QStringLiteral("work"))) +
                             "/latin\\xe4/tasks_log.tmp\n");
    QVERIFY(result.out.contains("Gesamt: 2:05:00 (2,08 Stunden) in 4 Einträgen\n"));
    std::filesystem::remove_all(folder_name.toStdString());
}

void TestReportProgram::failures_end_in_a_message_data() {
    QTest::addColumn<QString>("preload");
    // The sanitizers' allocator stands before the preloaded one, so in a build
    // with them it refuses large allocations itself.
    QTest::addColumn<QString>("asan_options");
    QTest::addColumn<qsizetype>("log_mib");
    QTest::addColumn<QString>("task_text");
    // Empty for the default view, per day.
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<int>("exit_code");
    // The end of standard output with a report, or of standard error without.
    QTest::addColumn<QByteArray>("ending");
    const QString no_large_allocations = QStringLiteral(REFUSE_LARGE_ALLOCATIONS_PRELOAD);
    const QString asan_refusing =
        QStringLiteral("allocator_may_return_null=1:max_allocation_size_mb=16");
    const QString short_text = QStringLiteral("Angebot Müller");
    // From 32 MiB on, a log is indexed on two threads at once; without a
    // second one it is indexed on one.
    QTest::newRow("no second thread for a long log")
        << QStringLiteral(REFUSE_THREADS_PRELOAD) << QString() << qsizetype(33) << short_text
        << QStringList{QStringLiteral("--nach-text")} << 0
        << QByteArray("Gesamt: 494328:00:00 (494328,00 Stunden) in 494328 Einträgen\n");
    QTest::newRow("no memory to read a large log")
        << no_large_allocations << asan_refusing << qsizetype(33) << short_text
        << QStringList{QStringLiteral("--nach-text")} << 2
        << QByteArray("„tasks_log.tmp“ kann nicht gelesen werden: Nicht genug Arbeitsspeicher, um "
                      "die Datei zu lesen.\n");
    // A log small enough to be read, whose view per day would not be: its
    // lines, with a long text each, take about 20 MB in UTF-16.
    QTest::newRow("no memory for a large report")
        << no_large_allocations << asan_refusing << qsizetype(12)
        << QStringLiteral("Bedienungsanleitung Kapitel 4 bis 6, Begriffe mit Frau Öztürk klären")
        << QStringList() << 2
        << QByteArray("pensumo-bericht: Nicht genug Arbeitsspeicher für den Bericht.\n");
}

// Never aborted: a report where it can do without what was refused, and a
// message with status 2 where it cannot.
void TestReportProgram::failures_end_in_a_message() {
    QFETCH(QString, preload);
    QFETCH(QString, asan_options);
    QFETCH(qsizetype, log_mib);
    QFETCH(QString, task_text);
    QFETCH(QStringList, view);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, ending);
    const QByteArray line =
        "2026-12-14|08:00:00|09:00:00|1:00:00|" + task_text.toUtf8() + "|No Image|Stopped\n";
    write_file(folder->filePath(QStringLiteral("work/tasks_log.tmp")),
               line.repeated((log_mib << 20) / line.size()));
    QProcessEnvironment refusing = environment;
    refusing.insert(QStringLiteral("LD_PRELOAD"), preload);
    if (!asan_options.isEmpty())
        refusing.insert(QStringLiteral("ASAN_OPTIONS"), asan_options);

    const Run result = run(QStringList{QStringLiteral("--von=2026-12-14")} + view, refusing);
    QCOMPARE(result.exit_code, exit_code);
    // After the sanitizers' own warning, in a build with them.
    const QByteArray& shown = exit_code == 0 ? result.out : result.err;
    QVERIFY2(shown.endsWith(ending), shown.right(300).constData());
    if (exit_code != 0)
        QCOMPARE(result.out, QByteArray());
}

void TestReportProgram::status_on_the_descriptor_named_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output_file");
    QTest::addColumn<int>("exit_code");
    // "@" for the folder the report runs in.
    QTest::addColumn<QByteArray>("status");
    const QStringList all{QStringLiteral("--keine-einstellungen"),
                          QStringLiteral("--von=1800-01-01")};
    QTest::newRow("a workbook, lines skipped and a rate without entries")
        << u"kaputt.log"_s << all + QStringList{u"--xlsx=mappe.xlsx"_s, u"--satz=Kunde X=5"_s}
        << QString() << 0
        << "workbook @/mappe.xlsx\nlines-not-in-format 2\nunreadable-entries 3\n"
           "rate-without-entries Kunde X\n"_ba;
    QTest::newRow("a timesheet") << u"kunden.log"_s << all + QStringList{u"--pdf=nachweis.pdf"_s}
                                 << QString() << 0 << "timesheet @/nachweis.pdf\n"_ba;
    QTest::newRow("a pattern of the working-time record that matched nothing")
        << u"arbeitszeit.log"_s
        << QStringList{u"--keine-einstellungen"_s, u"--arbeitszeit"_s, u"--von=05.01.2026"_s,
                       u"--bis=11.01.2026"_s, u"--krank=Kur*"_s}
        << QString() << 0 << "pattern-matching-nothing krank Kur*\n"_ba;
    QTest::newRow("lines not UTF-8, a view and no workbook")
        << u"latin1.log"_s << all + QStringList{u"--nach-text"_s} << QString() << 0
        << "lines-not-utf8 7 1 2 3 5 6\n"_ba;
    QTest::newRow("no log") << QString() << all + QStringList{u"--datei=fehlt.log"_s} << QString()
                            << 2 << "failure Die Datei „fehlt.log“ gibt es nicht.\n"_ba;
    QTest::newRow("output that cannot be written")
        << u"texte.log"_s << all << u"/dev/full"_s << 1
        << "failure Die Ausgabe konnte nicht geschrieben werden: "_ba + std::strerror(ENOSPC) +
               '\n';
    // Reading stopped before the descriptor was known.
    QTest::newRow("a wrong command line")
        << u"texte.log"_s << all + QStringList{u"--wochen"_s} << QString() << 2 << QByteArray();
}

// What the menu's actions read instead of the report's sentences, on a
// descriptor the report inherits.
void TestReportProgram::status_on_the_descriptor_named() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output_file);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, status);
    const QString work = folder->filePath(u"work"_s);
    if (!fixture.isEmpty())
        QVERIFY(
            QFile::copy(QStringLiteral(REPORT_FIXTURES "/") + fixture, work + u"/tasks_log.tmp"_s));
    const int descriptor = ::open(QFile::encodeName(folder->filePath(u"status"_s)).constData(),
                                  O_RDWR | O_CREAT, 0600);
    QVERIFY(descriptor >= 0);

    const Run result =
        run(arguments + QStringList{u"--status-fd=%1"_s.arg(descriptor)}, environment, output_file);
    char bytes[4096];
    const ssize_t size = ::pread(descriptor, bytes, sizeof bytes, 0);
    ::close(descriptor);
    QVERIFY(size >= 0);
    QCOMPARE(result.exit_code, exit_code);
    QCOMPARE(QByteArray(bytes, size), QByteArray(status).replace('@', QFile::encodeName(work)));
}

QTEST_GUILESS_MAIN(TestReportProgram)
#include "test_report_program.moc"
