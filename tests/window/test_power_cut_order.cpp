// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which each operation's changes reach the disk: the real window
// (power_cut_driver) runs under strace, and the checker of power_cut_trace.h
// reads the trace. The checker is tried on small traces that break each rule.
#include "window/power_cut_trace.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray BEGIN = "1  access(\"/pensumo-op/begin/op\", F_OK) = -1 ENOENT (No such file)\n";
const QByteArray END = "1  access(\"/pensumo-op/end/op\", F_OK) = -1 ENOENT (No such file)\n";
// A save as the program makes it, in the folder /w.
const QByteArray TEMPORARY =
    "1  openat(AT_FDCWD</w>, \"tasks_log.tmp.0a1b2c3d\", O_WRONLY|O_CREAT|O_EXCL|O_CLOEXEC, 0666) "
    "= 5</w/tasks_log.tmp.0a1b2c3d>\n"
    "1  write(5</w/tasks_log.tmp.0a1b2c3d>, \"2026\"..., 99) = 99\n";
const QByteArray DATA_SYNC = "1  fdatasync(5</w/tasks_log.tmp.0a1b2c3d> <unfinished ...>\n"
                             "2  write(7</tmp/other>, \"x\", 1) = 1\n"
                             "1  <... fdatasync resumed>) = 0\n";
const QByteArray PLACING = "1  close(5</w/tasks_log.tmp.0a1b2c3d>) = 0\n"
                           "1  rename(\"tasks_log.tmp.0a1b2c3d\", \"tasks_log.tmp\") = 0\n";
const QByteArray FOLDER_SYNC = "1  openat(AT_FDCWD</w>, \"/w\", O_RDONLY|O_DIRECTORY) = 6</w>\n"
                               "1  fsync(6</w>) = 0\n";
const QByteArray SAVE = TEMPORARY + DATA_SYNC + PLACING + FOLDER_SYNC;
const QByteArray COPY = "1  openat(AT_FDCWD</w>, \"tasks_log.tmp.bak-1\", O_WRONLY|O_CREAT|O_EXCL, "
                        "0666) = 8</w/tasks_log.tmp.bak-1>\n"
                        "1  write(8</w/tasks_log.tmp.bak-1>, \"2026\"..., 99) = 99\n";
const QByteArray COPY_SYNC = "1  fdatasync(8</w/tasks_log.tmp.bak-1>) = 0\n";
// Standard output as a shell's redirection hands it over.
const QByteArray IN_PLACE = "1  write(1</w/bericht.csv>, \"Datum\"..., 99) = 99\n";
const QByteArray IN_PLACE_SYNC = "1  fdatasync(1</w/bericht.csv>) = 0\n";
const QByteArray UNLINK = "1  unlinkat(AT_FDCWD</w>, \"tasks_log.tmp\", 0) = 0\n";

// What the log's replacement looks like, over an old log or where there is none.
const QString LOG_REPLACED = u"^rename tasks_log\\.tmp\\.\\w+ -> tasks_log\\.tmp$"_s;
// A backup copy coming under its name, whichever way; rule 5 tells the right ones.
const QString COPY_MADE = u"^(create|(rename|link) \\S+ ->) tasks_log\\.tmp\\.bak-\\d{8}-\\d{6}$"_s;
// A dated copy created under its name, and one renamed there once whole.
const QByteArray DATED_COPY_IN_PLACE =
    "1  openat(AT_FDCWD</w>, \"tasks_log.tmp.bak-20261214-093000\", O_WRONLY|O_CREAT|O_EXCL, "
    "0600) = 8</w/tasks_log.tmp.bak-20261214-093000>\n"
    "1  write(8</w/tasks_log.tmp.bak-20261214-093000>, \"2026\"..., 99) = 99\n"
    "1  fdatasync(8</w/tasks_log.tmp.bak-20261214-093000>) = 0\n";
const QByteArray DATED_COPY_RENAMED =
    "1  openat(AT_FDCWD</w>, \"tasks_log.tmp.bak-20261214-093000.Ab12Cd\", "
    "O_WRONLY|O_CREAT|O_EXCL, 0600) = 8</w/tasks_log.tmp.bak-20261214-093000.Ab12Cd>\n"
    "1  write(8</w/tasks_log.tmp.bak-20261214-093000.Ab12Cd>, \"2026\"..., 99) = 99\n"
    "1  fdatasync(8</w/tasks_log.tmp.bak-20261214-093000.Ab12Cd>) = 0\n"
    "1  close(8</w/tasks_log.tmp.bak-20261214-093000.Ab12Cd>) = 0\n"
    "1  rename(\"tasks_log.tmp.bak-20261214-093000.Ab12Cd\", "
    "\"tasks_log.tmp.bak-20261214-093000\") = 0\n";

QStringList rules_broken(const power_cut::OperationReport& report) {
    QStringList rules;
    for (const QString& violation : report.violations)
        rules << violation.section(u':', 0, 0);
    return rules;
}

} // namespace

class TestPowerCutOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void operation_reaches_the_disk_in_order_data();
    void operation_reaches_the_disk_in_order();
    void report_reaches_the_disk_in_order_data();
    void report_reaches_the_disk_in_order();
    void edit_reaches_the_disk_in_order();
    void report_action_reaches_the_disk_in_order();
    void rules_catch_disorder_data();
    void rules_catch_disorder();

private:
    QList<power_cut::OperationReport> traced;
};

namespace {

// `command`'s trace, run in `work` in `environment`, with ASan's leak check
// off: LeakSanitizer stops the program's threads with ptrace, which strace
// already holds; the other checks of a sanitized build stay. Empty when the
// run failed.
QByteArray trace_of(const QString& work, const QStringList& command,
                    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    QTemporaryDir run;
    const QString trace = run.filePath(u"trace"_s);
    environment.insert(u"ASAN_OPTIONS"_s,
                       environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
    QProcess traced;
    traced.setProcessEnvironment(environment);
    traced.setWorkingDirectory(work);
    traced.start(u"strace"_s, QStringList{u"-f"_s, u"-y"_s, u"-qq"_s, u"--seccomp-bpf"_s,
                                          u"-o"_s, trace, u"-e"_s,
                                          u"trace="_s + QLatin1String(power_cut::TRACED_CALLS)} +
                                  command);
    if (!traced.waitForFinished(240'000) || traced.exitStatus() != QProcess::NormalExit ||
        traced.exitCode() != 0) {
        qWarning("%s", traced.readAllStandardError().constData());
        return {};
    }
    QFile file(trace);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One run of the driver under strace serves every operation. Where strace is
// missing or may not trace, the test fails: skipping would hide the order.
void TestPowerCutOrder::initTestCase() {
    QProcess probe;
    probe.start(u"strace"_s, {u"-f"_s, u"-o"_s, u"/dev/null"_s, u"true"_s});
    QVERIFY2(probe.waitForFinished(60'000) && probe.exitCode() == 0,
             qPrintable(u"strace cannot trace here: "_s + probe.errorString() + u" "_s +
                        QString::fromLocal8Bit(probe.readAllStandardError())));

    QTemporaryDir run;
    QVERIFY(run.isValid() && QDir(run.path()).mkdir(u"work"_s));
    const QString work = QFileInfo(run.filePath(u"work"_s)).canonicalFilePath();
    const QByteArray trace = trace_of(work, {QStringLiteral(POWER_CUT_DRIVER), work});
    QVERIFY(!trace.isEmpty());
    traced = power_cut::check_trace(trace, work);
    QStringList names;
    for (const power_cut::OperationReport& report : std::as_const(traced))
        names << report.name + (report.ended ? u""_s : u" (no end)"_s);
    QCOMPARE(names, (QStringList{u"save-with-copy"_s, u"stop"_s, u"start"_s, u"delete"_s,
                                 u"clear-all"_s, u"first-start"_s, u"close"_s}));
}

void TestPowerCutOrder::operation_reaches_the_disk_in_order_data() {
    QTest::addColumn<int>("index");
    // Changes the operation must show, so that no rule holds only because
    // nothing happened.
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("save that first copies a partly loaded log")
        << 0 << QStringList{COPY_MADE, LOG_REPLACED};
    QTest::newRow("stop") << 1 << QStringList{LOG_REPLACED};
    QTest::newRow("start") << 2 << QStringList{LOG_REPLACED};
    QTest::newRow("delete") << 3 << QStringList{LOG_REPLACED};
    QTest::newRow("clear all") << 4
                               << QStringList{u"^unlink tasks_log\\.tmp$"_s,
                                              u"^unlink task_images/bild1\\.png$"_s,
                                              u"^unlink task_images/bild2\\.png$"_s};
    QTest::newRow("start without a log") << 5 << QStringList{LOG_REPLACED};
    QTest::newRow("close") << 6 << QStringList{LOG_REPLACED};
}

void TestPowerCutOrder::operation_reaches_the_disk_in_order() {
    QFETCH(int, index);
    QFETCH(QStringList, changes);
    const power_cut::OperationReport& report = traced.at(index);
    const QString seen = report.changes.join(u"\n  "_s);
    for (const QString& change : changes)
        QVERIFY2(report.changes.indexOf(QRegularExpression(change)) >= 0,
                 qPrintable(report.name + u" made no change like "_s + change +
                            u"; it made:\n  "_s + seen));
    QVERIFY2(report.violations.isEmpty(),
             qPrintable(report.name + u" breaks:\n  "_s + report.violations.join(u"\n  "_s) +
                        u"\nits changes:\n  "_s + seen));
}

// The report's outputs: the workbook, from a new file beside its name to the
// name, over an older one, the library's own temporary files coming and going
// in the folder; and CSV on standard output redirected into a file.
void TestPowerCutOrder::report_reaches_the_disk_in_order_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("change");
    // A record of bills beside the log before the report; none where empty.
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("workbook") << u"\"$0\" --von=2026-12-14 --xlsx=bericht.xlsx"_s
                              << u"^rename \\.bericht\\.xlsx\\.\\w+ -> bericht\\.xlsx$"_s
                              << QByteArray();
    QTest::newRow("CSV into a file") << u"\"$0\" --von=2026-12-14 --csv >&3"_s << QString()
                                     << QByteArray();
    const QString bill = u"\"$0\" --von=2026-12-14 --abrechnen=RE-1 >&3"_s;
    QTest::newRow("a bill recorded")
        << bill
        << u"^rename \\.tasks_log\\.tmp\\.abrechnungen\\.\\w+ -> tasks_log\\.tmp\\.abrechnungen$"_s
        << QByteArray();
    QTest::newRow("a damaged record kept before a bill")
        << bill << u"^(rename|link) \\S+ -> tasks_log\\.tmp\\.abrechnungen-\\d{8}-\\d{6}$"_s
        << QByteArray("pensumo-abrechnungen 1\n");
}

void TestPowerCutOrder::report_reaches_the_disk_in_order() {
    QFETCH(QString, command);
    QFETCH(QString, change);
    QFETCH(QByteArray, record);
    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString work = QFileInfo(run.path()).canonicalFilePath();
    for (const QString& name : {u"bericht.xlsx"_s, u"bericht.csv"_s}) {
        QFile older(run.filePath(name));
        QVERIFY(older.open(QIODevice::WriteOnly));
    }
    QFile log(run.filePath(u"tasks_log.tmp"_s));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("2026-12-14|08:00:00|09:30:00|1:30:00|Angebot|No Image|Stopped\n");
    log.close();
    if (!record.isEmpty()) {
        QFile damaged(run.filePath(u"tasks_log.tmp.abrechnungen"_s));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(record);
    }

    // The shell's failing tests of the marks are faccessat calls; it opens
    // the CSV's file before the operation begins. The settings of the person
    // who runs the test could refuse the report.
    const QByteArray trace = trace_of(
        work, {u"sh"_s, u"-c"_s,
               u"exec 3>>bericht.csv; test -r /pensumo-op/begin/report; "_s + command +
                   u" --keine-einstellungen && test -r /pensumo-op/end/report; :"_s,
               QStringLiteral(REPORT_PROGRAM_PATH)});
    QVERIFY(!trace.isEmpty());
    const QList<power_cut::OperationReport> reports = power_cut::check_trace(trace, work);
    QCOMPARE(reports.size(), 1);
    const power_cut::OperationReport& report = reports.first();
    const QString seen = report.changes.join(u"\n  "_s);
    QVERIFY2(report.ended, qPrintable(seen));
    if (!change.isEmpty())
        QVERIFY2(report.changes.indexOf(QRegularExpression(change)) >= 0, qPrintable(seen));
    QVERIFY2(report.violations.isEmpty(),
             qPrintable(report.violations.join(u"\n  "_s) + u"\nits changes:\n  "_s + seen));
}

// pensumo-bearbeiten's replacement of the log, from the end of the editor,
// which makes the first mark, to the end of the program. The lock goes at
// its end as the window's does, without a sync: a lock that a power cut
// brings back is taken over, its holder having ended.
void TestPowerCutOrder::edit_reaches_the_disk_in_order() {
    QTemporaryDir run;
    QVERIFY(run.isValid() && QDir(run.path()).mkdir(u"work"_s));
    const QString work = QFileInfo(run.filePath(u"work"_s)).canonicalFilePath();
    QFile log(work + u"/tasks_log.tmp"_s);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("2026-12-14|08:00:00|09:30:00|1:30:00|Angebot|No Image|Stopped\n");
    log.close();
    QFile editor(run.filePath(u"editor"_s));
    QVERIFY(editor.open(QIODevice::WriteOnly));
    editor.write("#!/bin/sh\nsed -i 's/09:30:00/09:00:00/' \"$1\"\n"
                 "test -r /pensumo-op/begin/edit; exit 0\n");
    editor.close();
    QVERIFY(editor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QByteArray trace =
        trace_of(work, {u"sh"_s, u"-c"_s,
                        u"VISUAL= EDITOR=\"$1\" \"$0\" && test -r /pensumo-op/end/edit; :"_s,
                        QStringLiteral(EDIT_PROGRAM_PATH), editor.fileName()});
    QVERIFY(!trace.isEmpty());
    const QList<power_cut::OperationReport> reports = power_cut::check_trace(trace, work);
    QCOMPARE(reports.size(), 1);
    const power_cut::OperationReport& report = reports.first();
    const QString seen = report.changes.join(u"\n  "_s);
    QVERIFY2(report.ended, qPrintable(seen));
    for (const QString& change : {COPY_MADE, LOG_REPLACED})
        QVERIFY2(report.changes.indexOf(QRegularExpression(change)) >= 0, qPrintable(seen));
    QStringList violations = report.violations;
    violations.removeAll(u"rule 2: unlink tasks_log.tmp.lock is not followed by an fsync of the "
                         u"working folder"_s);
    QVERIFY2(violations.isEmpty(),
             qPrintable(violations.join(u"\n  "_s) + u"\nits changes:\n  "_s + seen));
}

// The menu's report action, run once before so that this run replaces both
// its workbook and its record, from the start of the action to its end. It
// runs without a display and with an opener that does nothing, so that no
// dialog waits.
void TestPowerCutOrder::report_action_reaches_the_disk_in_order() {
    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString root = QFileInfo(run.path()).canonicalFilePath();
    const QString reports = root + u"/home/Pensumo-Berichte"_s;
    QVERIFY(QDir().mkpath(root + u"/home/.local/share/pensumo"_s) && QDir().mkpath(reports) &&
            QDir().mkpath(root + u"/bin"_s));
    QFile log(root + u"/home/.local/share/pensumo/tasks_log.tmp"_s);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(QDate::currentDate().toString(Qt::ISODate).toUtf8() +
              "|08:00:00|09:30:00|1:30:00|Angebot|No Image|Stopped\n");
    log.close();
    QFile opener(root + u"/bin/xdg-open"_s);
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nexit 0\n");
    opener.close();
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment environment;
    environment.insert(u"HOME"_s, root + u"/home"_s);
    environment.insert(u"PATH"_s, root + u"/bin"_s);
    const QStringList action{QStringLiteral(REPORT_ACTION_PATH),
                             QStringLiteral(REPORT_PROGRAM_PATH), u"monat"_s};
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(action.first(), action.mid(1));
    QVERIFY(first.waitForFinished(60'000) && first.exitCode() == 0);

    const QByteArray trace =
        trace_of(reports,
                 QStringList{u"/bin/sh"_s, u"-c"_s,
                             u"test -r /pensumo-op/begin/action; \"$0\" \"$@\" && "
                             u"test -r /pensumo-op/end/action; :"_s} +
                     action,
                 environment);
    QVERIFY(!trace.isEmpty());
    const QList<power_cut::OperationReport> reports_seen = power_cut::check_trace(trace, reports);
    QCOMPARE(reports_seen.size(), 1);
    const power_cut::OperationReport& report = reports_seen.first();
    const QString seen = report.changes.join(u"\n  "_s);
    QVERIFY2(report.ended, qPrintable(seen));
    for (const QString& change : {u"^(create|(rename|link) \\S+ ->) \\.pensumo-arbeitsmappen$"_s,
                                  u"^(rename|link) \\S+ -> Pensumo-\\d{4}-\\d{2}\\.xlsx$"_s})
        QVERIFY2(report.changes.indexOf(QRegularExpression(change)) >= 0, qPrintable(seen));
    QVERIFY2(report.violations.isEmpty(),
             qPrintable(report.violations.join(u"\n  "_s) + u"\nits changes:\n  "_s + seen));
}

void TestPowerCutOrder::rules_catch_disorder_data() {
    QTest::addColumn<QByteArray>("trace");
    QTest::addColumn<QStringList>("rules");
    QTest::newRow("save in order") << BEGIN + SAVE + END << QStringList();
    QTest::newRow("renamed before its data is synced")
        << BEGIN + TEMPORARY + PLACING + FOLDER_SYNC + END << QStringList{u"rule 1"_s};
    QTest::newRow("written again after its sync")
        << BEGIN + TEMPORARY + DATA_SYNC + TEMPORARY.sliced(TEMPORARY.indexOf("1  write")) +
               PLACING + FOLDER_SYNC + END
        << QStringList{u"rule 1"_s};
    QTest::newRow("deleted, folder synced before")
        << BEGIN + FOLDER_SYNC + UNLINK + END << QStringList{u"rule 2"_s};
    QTest::newRow("deleted, another folder synced after")
        << BEGIN + UNLINK +
               "1  openat(AT_FDCWD</w>, \"task_images\", O_RDONLY|O_DIRECTORY) = "
               "6</w/task_images>\n1  fsync(6</w/task_images>) = 0\n" +
               END
        << QStringList{u"rule 2"_s};
    QTest::newRow("deleted, folder synced after")
        << BEGIN + UNLINK + FOLDER_SYNC + END << QStringList();
    QTest::newRow("folder made, its folder not synced")
        << BEGIN + "1  mkdir(\"task_images\", 0777) = 0\n" + END << QStringList{u"rule 2"_s};
    const QByteArray own_folder =
        "1  mkdir(\".mappe.xlsx.Ab12Cd\", 0700) = 0\n"
        "1  openat(AT_FDCWD</w>, \".mappe.xlsx.Ab12Cd/tmp.x\", O_RDWR|O_CREAT|O_EXCL, 0600) = "
        "5</w/.mappe.xlsx.Ab12Cd/tmp.x>\n"
        "1  unlink(\".mappe.xlsx.Ab12Cd/tmp.x\") = 0\n";
    QTest::newRow("files of a folder that stays, not synced")
        << BEGIN + own_folder + FOLDER_SYNC + END << QStringList{u"rule 2"_s, u"rule 2"_s};
    QTest::newRow("files of a folder removed after them")
        << BEGIN + own_folder + "1  rmdir(\".mappe.xlsx.Ab12Cd\") = 0\n" + FOLDER_SYNC + END
        << QStringList();
    QTest::newRow("copy's data not synced when the log is replaced")
        << BEGIN + COPY + FOLDER_SYNC + SAVE + END << QStringList{u"rule 3"_s};
    QTest::newRow("copy's folder not synced when the log is replaced")
        << BEGIN + COPY + COPY_SYNC + SAVE + END << QStringList{u"rule 3"_s};
    QTest::newRow("copy synced before the log is replaced")
        << BEGIN + COPY + COPY_SYNC + FOLDER_SYNC + SAVE + END << QStringList();
    QTest::newRow("dated copy created under its name")
        << BEGIN + DATED_COPY_IN_PLACE + FOLDER_SYNC + END << QStringList{u"rule 5"_s};
    QTest::newRow("dated copy renamed into place once whole")
        << BEGIN + DATED_COPY_RENAMED + FOLDER_SYNC + END << QStringList();
    QTest::newRow("written in place, not synced")
        << BEGIN + IN_PLACE + END << QStringList{u"rule 4"_s};
    QTest::newRow("written in place, synced before the last write")
        << BEGIN + IN_PLACE + IN_PLACE_SYNC + IN_PLACE + END << QStringList{u"rule 4"_s};
    QTest::newRow("written in place and synced")
        << BEGIN + IN_PLACE + IN_PLACE_SYNC + END << QStringList();
    QTest::newRow("written in place outside the folder")
        << BEGIN + "1  write(1</tmp/out.csv>, \"Datum\"..., 99) = 99\n" + END << QStringList();
}

void TestPowerCutOrder::rules_catch_disorder() {
    QFETCH(QByteArray, trace);
    QFETCH(QStringList, rules);
    const QList<power_cut::OperationReport> reports = power_cut::check_trace(trace, u"/w"_s);
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first().ended);
    QCOMPARE(rules_broken(reports.first()), rules);
}

QTEST_GUILESS_MAIN(TestPowerCutOrder)
#include "test_power_cut_order.moc"
