// SPDX-License-Identifier: GPL-3.0-or-later
// The timesheets as PDF, read back as a person or a program reads them:
// pdftotext for the text, pdfinfo for the pages and the metadata, pdffonts
// for the fonts.
#include "report/report_command.h"
#include "report/report_workbook.h"
#include "test_files.h"
#include "timesheet/timesheet_writer.h"
#include "timesheet/worktime_pdf.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime NOW(QDate(2027, 1, 3), QTime(9, 0));

// Two customers, three texts; their times rounded up to 15 minutes differ at
// each level.
const QByteArray LOG =
    "2026-12-14|08:00:00|08:50:00|0:50:00|Kunde Müller: Angebot|No Image|Stopped\n"
    "2026-12-14|09:00:00|09:20:00|0:20:00|Kunde Müller: Angebot|No Image|Stopped\n"
    "2026-12-14|10:00:00|10:10:00|0:10:00|Kunde Müller: Telefonat|No Image|Stopped\n"
    "2026-12-15|08:00:00|09:00:00|1:00:00|Büro Schäfer: =SUMME(A1)|No Image|Stopped\n";

QString tool_output(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdf_text(const QString& pdf) {
    return tool_output(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// A line as a pattern: the words in order, any white space between them.
QRegularExpression line_pattern(const QString& line) {
    QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        word = QRegularExpression::escape(word);
    return QRegularExpression(words.join(QStringLiteral("\\s+")));
}

// "Gesamt: 2,75 Stunden" as hundredths.
qint64 total_hundredths(const QString& text) {
    const QRegularExpressionMatch total =
        QRegularExpression(QStringLiteral("Gesamt: (\\d+),(\\d\\d) Stunden")).match(text);
    return total.hasMatch() ? total.captured(1).toLongLong() * 100 + total.captured(2).toLongLong()
                            : -1;
}

} // namespace

class TestTimesheet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shows_the_reports_figures_data();
    void shows_the_reports_figures();
    void long_texts_wrap_data();
    void long_texts_wrap();
    void pages_of_a4_with_embedded_fonts_data();
    void pages_of_a4_with_embedded_fonts();
    void a_file_per_group_data();
    void a_file_per_group();
    void heads_name_their_bill_data();
    void heads_name_their_bill();
    void file_names_data();
    void file_names();
    void work_time_form_data();
    void work_time_form();
    void refused_data();
    void refused();

private:
    // What a run of the report printed.
    struct ReportResult {
        int exit_code = 0;
        QByteArray out;
        QByteArray err;
    };

    ReportResult run(const QStringList& arguments, const QByteArray& log = LOG);

    std::optional<QTemporaryDir> folder;
    QString previous_folder;
    std::optional<std::filesystem::path> settings;
};

void TestTimesheet::init() {
    previous_folder = QDir::currentPath();
    folder.emplace();
    QVERIFY(folder->isValid());
    QVERIFY(QDir::setCurrent(folder->path()));
    settings = (folder->path() + QStringLiteral("/bericht.conf")).toStdString();
}

void TestTimesheet::cleanup() {
    QDir::setCurrent(previous_folder);
    folder.reset();
}

TestTimesheet::ReportResult TestTimesheet::run(const QStringList& arguments,
                                               const QByteArray& log) {
    write_file(QStringLiteral("tasks_log.tmp"), log);
    QList<QByteArray> encoded{"pensumo-bericht", "--datei=tasks_log.tmp"};
    for (const QString& argument : arguments)
        encoded << argument.toUtf8();
    RecordedOutput output;
    const int exit_code = run_report(
        encoded, {NOW, {{}, MenuFolder::Missing::HomeUnset}, settings, write_timesheets,
                                   write_work_time_form, write_workbook, write_work_time_workbook},
                                  output);
    return {exit_code, output.out_bytes, output.err_bytes};
}

void TestTimesheet::shows_the_reports_figures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settings_lines");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absent");
    const QString month = QStringLiteral("--monat");
    QTest::newRow("without rounding, rate or sender")
        << QStringList{QStringLiteral("--letzter-monat")} << QByteArray()
        << QStringList{"Stundennachweis",
                       "Zeitraum: 01.12.2026 bis 31.12.2026 (Dezember 2026)",
                       "Erstellt am 03.01.2027",
                       "Kunde: Kunde Müller",
                       "Datum Tätigkeit Zeit Stunden",
                       "14.12.2026 Angebot 0:50:00 0,83",
                       "14.12.2026 Angebot 0:20:00 0,33",
                       "14.12.2026 Telefonat 0:10:00 0,17",
                       "Summe Kunde Müller: 1,33 Stunden 1:20:00 1,33",
                       "Kunde: Büro Schäfer",
                       "15.12.2026 =SUMME(A1) 1:00:00 1,00",
                       "Gesamt: 2,33 Stunden",
                       "Seite 1 von 1"}
        << QStringList{"Betrag", "€", "gerundet"};
    QTest::newRow("each entry rounded, with rate and sender")
        << QStringList{"--letzter-monat", "--runden=15", "--satz=90", "--absender=Anna Beispiel",
                       "--absender=anna@example.org"}
        << QByteArray()
        << QStringList{"Anna Beispiel",
                       "anna@example.org",
                       "Jeder Eintrag ist auf volle 15 Minuten aufgerundet.",
                       "Stundensatz: 90,00 €.",
                       "Datum Tätigkeit Zeit Stunden Betrag",
                       "14.12.2026 Angebot 1:00:00 1,00 90,00 €",
                       "14.12.2026 Angebot 0:30:00 0,50 45,00 €",
                       "14.12.2026 Telefonat 0:15:00 0,25 22,50 €",
                       "Summe Kunde Müller: 1,75 Stunden 1:45:00 1,75 157,50 €",
                       "15.12.2026 =SUMME(A1) 1:00:00 1,00 90,00 €",
                       "Gesamt: 2,75 Stunden, 247,50 €"}
        << QStringList{};
    QTest::newRow("each text and day rounded, sender from the settings")
        << QStringList{"--letzter-monat", "--runden=15", "--runden-je=text-und-tag"}
        << QByteArray("absender = Anna Beispiel\nabsender = Hauptstraße 1, 12345 Berlin\n")
        << QStringList{"Anna Beispiel",
                       "Hauptstraße 1, 12345 Berlin",
                       "Jeder Text ist je Tag auf volle 15 Minuten aufgerundet.",
                       "14.12.2026 Angebot 1:15:00 1,25",
                       "14.12.2026 Telefonat 0:15:00 0,25",
                       "Summe Kunde Müller: 1,50 Stunden 1:30:00 1,50",
                       "Gesamt: 2,50 Stunden"}
        << QStringList{"0:50:00", "Betrag"};
    QTest::newRow("each day rounded, a rate for one group")
        << QStringList{"--letzter-monat", "--runden=15", "--runden-je=tag",
                       "--satz=Kunde Müller=100"}
        << QByteArray()
        << QStringList{"Jeder Tag ist auf volle 15 Minuten aufgerundet.",
                       "14.12.2026 Angebot, Telefonat 1:30:00 1,50 150,00 €",
                       "Summe Kunde Müller: 1,50 Stunden 1:30:00 1,50 150,00 €",
                       "Summe Büro Schäfer: 1,00 Stunden 1:00:00 1,00",
                       "Gesamt: 2,50 Stunden, 150,00 €"}
        << QStringList{"14.12.2026 Angebot 1:"};
    QTest::newRow("a selection") << QStringList{"--letzter-monat", "--nur=kunde*"} << QByteArray()
                                 << QStringList{"Auswahl: nur „kunde*“.", "Kunde: Kunde Müller",
                                                "Gesamt: 1,33 Stunden"}
                                 << QStringList{"Schäfer", "SUMME"};
    QTest::newRow("no entries in the range")
        << QStringList{month} << QByteArray()
        << QStringList{"Zeitraum: 01.01.2027 bis 31.01.2027 (Januar 2027)",
                       "Keine Einträge in diesem Zeitraum.", "Gesamt: 0,00 Stunden"}
        << QStringList{"Kunde:"};
}

void TestTimesheet::shows_the_reports_figures() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings_lines);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    if (!settings_lines.isEmpty())
        write_file(QString::fromStdString(settings->native()), settings_lines);
    const ReportResult result = run(arguments + QStringList{QStringLiteral("--pdf=nachweis.pdf")});
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    QVERIFY2(result.err.contains("Stundennachweis: " +
                                 QDir::current().filePath(QStringLiteral("nachweis.pdf")).toUtf8()),
             result.err.constData());
    QVERIFY(result.out.isEmpty());
    const QString text = pdf_text(QStringLiteral("nachweis.pdf"));
    for (const QString& line : lines)
        QVERIFY2(line_pattern(line).match(text).hasMatch(), qPrintable(line + u'\n' + text));
    for (const QString& word : absent)
        QVERIFY2(!text.contains(word), qPrintable(word + u'\n' + text));
}

void TestTimesheet::long_texts_wrap_data() {
    QTest::addColumn<QString>("task");
    QStringList words;
    for (int word = 0; word < 60; ++word)
        words << QStringLiteral("Wort%1").arg(word);
    QTest::newRow("words") << words.join(u' ');
    QTest::newRow("one word longer than the column") << QString(300, u'ä') + QStringLiteral("Ende");
    // A text of more lines than a page holds goes on on the next.
    QTest::newRow("longer than a page") << QStringList(words.mid(0, 12)).join(u' ').repeated(80);
}

void TestTimesheet::long_texts_wrap() {
    QFETCH(QString, task);
    const QByteArray log = "2026-12-14|08:00:00|09:00:00|1:00:00|Kunde Müller: " + task.toUtf8() +
                           "|No Image|Stopped\n";
    QCOMPARE(run({QStringLiteral("--letzter-monat"), QStringLiteral("--pdf=nachweis.pdf")}, log)
                 .exit_code,
             EXIT_REPORTED);
    QString text = pdf_text(QStringLiteral("nachweis.pdf"));
    // Each line of the task begins at the task's column; what stands there
    // in order is the task, never cut.
    QString shown;
    for (const QString& line : text.split(u'\n')) {
        const qsizetype date = line.indexOf(QStringLiteral("14.12.2026"));
        const QString rest = date >= 0 ? line.mid(date + 10) : line;
        if (!line.contains(QStringLiteral("Kunde")) && !line.contains(QStringLiteral("Seite")) &&
            !line.contains(QStringLiteral("Datum")) && !line.contains(QStringLiteral("Gesamt")))
            shown += rest.section(QStringLiteral("1:00:00"), 0, 0);
    }
    shown.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(shown.contains(QString(task).remove(u' ')), qPrintable(text));
    QVERIFY(line_pattern(QStringLiteral("14.12.2026 ") + task.section(u' ', 0, 0).left(8))
                .match(text)
                .hasMatch());
}

void TestTimesheet::pages_of_a4_with_embedded_fonts_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("least_pages");
    QTest::newRow("one page") << 4 << 1;
    QTest::newRow("300 entries") << 300 << 3;
}

void TestTimesheet::pages_of_a4_with_embedded_fonts() {
    QFETCH(int, entries);
    QFETCH(int, least_pages);
    QByteArray log;
    for (int entry = 0; entry < entries; ++entry)
        log += QStringLiteral("2026-12-%1|08:00:00|08:30:00|0:30:00|Kunde Müller: Aufgabe %2|No "
                              "Image|Stopped\n")
                   .arg(1 + entry % 28, 2, 10, QLatin1Char('0'))
                   .arg(entry)
                   .toUtf8();
    QCOMPARE(run({QStringLiteral("--letzter-monat"), QStringLiteral("--pdf=nachweis.pdf")}, log)
                 .exit_code,
             EXIT_REPORTED);
    const QString info = tool_output(QStringLiteral("pdfinfo"), {QStringLiteral("nachweis.pdf")});
    QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
    const QRegularExpressionMatch counted =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    const int pages = counted.captured(1).toInt();
    QVERIFY2(pages >= least_pages && (least_pages > 1 || pages == 1), qPrintable(info));
    const QString meta = tool_output(QStringLiteral("pdfinfo"),
                                     {QStringLiteral("-meta"), QStringLiteral("nachweis.pdf")});
    QVERIFY2(meta.contains(QStringLiteral("pdfaid:part=\"1\"")) &&
                 meta.contains(QStringLiteral("pdfaid:conformance=\"B\"")),
             qPrintable(meta));
    // A header line, a rule, then a line per font, each embedded.
    const QStringList fonts =
        tool_output(QStringLiteral("pdffonts"), {QStringLiteral("nachweis.pdf")})
            .split(u'\n', Qt::SkipEmptyParts)
            .mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts)
        QVERIFY2(font.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+yes\\b"))),
                 qPrintable(font));
    const QStringList page_texts =
        pdf_text(QStringLiteral("nachweis.pdf")).split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(page_texts.size(), pages);
    qsizetype rows = 0;
    for (int page = 0; page < pages; ++page) {
        const QString& text = page_texts[page];
        QVERIFY2(text.contains(QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages)),
                 qPrintable(text));
        QVERIFY2(
            line_pattern(QStringLiteral("Datum Tätigkeit Zeit Stunden")).match(text).hasMatch(),
            qPrintable(text));
        rows += text.count(QRegularExpression(QStringLiteral("\\d\\d\\.12\\.2026\\s+Aufgabe")));
    }
    QCOMPARE(rows, entries);
}

void TestTimesheet::a_file_per_group_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("a month, rounded, with rate")
        << QStringList{"--letzter-monat", "--runden=15", "--satz=90"} << LOG
        << QStringList{"Stundennachweis Büro Schäfer 2026-12.pdf",
                       "Stundennachweis Kunde Müller 2026-12.pdf"};
    QTest::newRow("a week") << QStringList{"--von=2026-12-14", "--bis=2026-12-20"} << LOG
                            << QStringList{"Stundennachweis Büro Schäfer KW51-2026.pdf",
                                           "Stundennachweis Kunde Müller KW51-2026.pdf"};
    QTest::newRow("any other range")
        << QStringList{"--von=2026-12-01", "--bis=2026-12-15"} << LOG
        << QStringList{"Stundennachweis Büro Schäfer 2026-12-01 bis 2026-12-15.pdf",
                       "Stundennachweis Kunde Müller 2026-12-01 bis 2026-12-15.pdf"};
    QTest::newRow("two groups a folder names alike")
        << QStringList{"--letzter-monat"}
        << QByteArray("2026-12-14|08:00:00|09:00:00|1:00:00|a/b: x|No Image|Stopped\n"
                      "2026-12-14|09:00:00|09:20:00|0:20:00|a_b: y|No Image|Stopped\n"
                      "2026-12-14|10:00:00|10:20:00|0:20:00|.versteckt: y|No Image|Stopped\n")
        << QStringList{"Stundennachweis .versteckt 2026-12.pdf",
                       "Stundennachweis a_b 2026-12 (2).pdf", "Stundennachweis a_b 2026-12.pdf"};
}

void TestTimesheet::a_file_per_group() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, log);
    QFETCH(QStringList, files);
    QVERIFY(QDir().mkdir(QStringLiteral("nachweise")));
    const ReportResult result =
        run(arguments + QStringList{QStringLiteral("--pdf-je-gruppe=nachweise")}, log);
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    QCOMPARE(folder_entries(QStringLiteral("nachweise")), files);
    for (const QString& file : files)
        QVERIFY2(result.err.contains(("Stundennachweis: " +
                                      QDir::current().filePath(QStringLiteral("nachweise/") + file))
                                         .toUtf8()),
                 result.err.constData());
    QCOMPARE(run(arguments + QStringList{QStringLiteral("--pdf=ganz.pdf")}, log).exit_code,
             EXIT_REPORTED);
    const QString whole = pdf_text(QStringLiteral("ganz.pdf"));
    qint64 hundredths = 0;
    qsizetype groups = 0;
    for (const QString& file : files) {
        const QString text = pdf_text(QStringLiteral("nachweise/") + file);
        hundredths += total_hundredths(text);
        groups += text.count(QStringLiteral("Kunde: "));
    }
    QCOMPARE(groups, files.size());
    QCOMPARE(hundredths, total_hundredths(whole));
    QVERIFY(hundredths > 0);
}

void TestTimesheet::heads_name_their_bill_data() {
    QTest::addColumn<QStringList>("billed");
    // What is left is billed as RE-2 after it.
    QTest::addColumn<bool>("second_bill");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("mueller");
    QTest::addColumn<bool>("schaefer");
    QTest::newRow("all on one bill")
        << QStringList{"--abrechnen=RE-1"} << false << true << true << true;
    QTest::newRow("one group on it") << QStringList{"--nur=kunde müller*", "--abrechnen=RE-1"}
                                     << false << false << true << false;
    QTest::newRow("one group on each of two")
        << QStringList{"--nur=kunde müller*", "--abrechnen=RE-1"} << true << false << true << true;
}

// A timesheet, or a group's, whose entries are all on one bill names it in
// its head; one with entries on none or on two names none.
void TestTimesheet::heads_name_their_bill() {
    QFETCH(QStringList, billed);
    QFETCH(bool, second_bill);
    QFETCH(bool, whole);
    QFETCH(bool, mueller);
    QFETCH(bool, schaefer);
    const QStringList month{"--letzter-monat"};
    QCOMPARE(run(month + billed).exit_code, EXIT_REPORTED);
    if (second_bill)
        QCOMPARE(run(month + QStringList{"--offen", "--abrechnen=RE-2"}).exit_code, EXIT_REPORTED);
    QVERIFY(QDir().mkdir(QStringLiteral("nachweise")));
    QCOMPARE(run(month + QStringList{"--pdf=ganz.pdf"}).exit_code, EXIT_REPORTED);
    QCOMPARE(run(month + QStringList{"--pdf-je-gruppe=nachweise"}).exit_code, EXIT_REPORTED);
    const auto names = [](const QString& pdf, const QString& bill) {
        return pdf_text(pdf).contains(QStringLiteral("Abgerechnet mit der Rechnung ") + bill);
    };
    QCOMPARE(names(QStringLiteral("ganz.pdf"), QStringLiteral("RE-")), whole);
    QCOMPARE(names(QStringLiteral("nachweise/Stundennachweis Kunde Müller 2026-12.pdf"),
                   QStringLiteral("RE-1")),
             mueller);
    QCOMPARE(names(QStringLiteral("nachweise/Stundennachweis Büro Schäfer 2026-12.pdf"),
                   whole ? QStringLiteral("RE-1") : QStringLiteral("RE-2")),
             schaefer);
}

void TestTimesheet::file_names_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("name");
    const QDate first(2026, 12, 1);
    const QDate last(2026, 12, 31);
    QTest::newRow("a month") << "Kunde Müller" << first << last
                             << "Stundennachweis Kunde Müller 2026-12.pdf";
    QTest::newRow("a day") << "Kunde Müller" << first << first
                           << "Stundennachweis Kunde Müller 2026-12-01.pdf";
    QTest::newRow("from a day on")
        << "K" << first << QDate() << "Stundennachweis K ab 2026-12-01.pdf";
    QTest::newRow("up to a day") << "K" << QDate() << last
                                 << "Stundennachweis K bis 2026-12-31.pdf";
    QTest::newRow("the whole log") << "K" << QDate() << QDate() << "Stundennachweis K.pdf";
    QTest::newRow("a week across the year")
        << "K" << QDate(2026, 12, 28) << QDate(2027, 1, 3) << "Stundennachweis K KW53-2026.pdf";
    QTest::newRow("slash, NUL and control characters")
        << QStringLiteral("a/b") + QChar(0) + QStringLiteral("c\x01\x1b\n\x7f") << first << last
        << "Stundennachweis a_b_c____ 2026-12.pdf";
    QTest::newRow("a group longer than a name may be")
        << QString(300, u'ü') << first << last
        << "Stundennachweis " + QString(113, u'ü') + " 2026-12.pdf";
}

void TestTimesheet::file_names() {
    QFETCH(QString, group);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, name);
    for (const QLocale& locale : {QLocale(QLocale::German), QLocale::c()}) {
        QLocale::setDefault(locale);
        QCOMPARE(timesheet_file_name(group, {first, last}), name);
    }
    QLocale::setDefault(QLocale(QLocale::German));
    QVERIFY(name.toUtf8().size() <= 255);
}

void TestTimesheet::work_time_form_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("least_pages");
    const QStringList month{"--arbeitszeit", "--von=01.06.2026", "--bis=30.06.2026",
                            "--bundesland=BY", "--pause=Mittagspause", "--urlaub=Urlaub"};
    QTest::newRow("a month with a holiday, leave, a long day and a balance carried in")
        << month + QStringList{"--saldo-vortrag=12:30", "--absender=Erika Muster"}
        << QStringList{"Erika Muster",
                       "Arbeitszeitnachweis",
                       "Zeitraum: 01.06.2026 bis 30.06.2026 (Juni 2026)",
                       "Bundesland: Bayern",
                       "Soll: Mo–Fr 8:00",
                       "Datum Beginn Ende Pausen Arbeitszeit Soll Saldo Hinweis",
                       "Mo 01.06.2026 07:45 16:30 0:30 8:15 8:00 0:15",
                       "Do 04.06.2026 Feiertag: Fronleichnam",
                       "Mo 15.06.2026 8:00 0:00 Urlaub",
                       "Mi 10.06.2026 07:30 19:00 0:45 10:45 8:00 2:45 6:15 ohne Pause",
                       "(höchstens 10 Stunden)",
                       "Di 30.06.2026 08:00 16:50 0:30 8:20 8:00 0:20",
                       "Tage mit Arbeit: 19",
                       "Urlaubstage: 2",
                       "Krankheitstage: 0",
                       "Arbeitszeit: 155:35",
                       "Soll: 168:00",
                       "Saldo des Zeitraums: 3:35",
                       "Saldo-Vortrag: 12:30",
                       "Saldo neu: 16:05",
                       "Datum, Unterschrift Arbeitnehmer Datum, Unterschrift Arbeitgeber"}
        << QStringList{} << 1;
    QTest::newRow("an open range, no balance carried, the heading row on every page")
        << QStringList{"--arbeitszeit", "--von=01.01.2026"}
        << QStringList{"Zeitraum: 01.01.2026 bis 30.06.2026", "Do 04.06.2026 8:00 -8:00",
                       "Mo 29.06.2026 08:00 16:40 0:00 8:40 8:00 0:40 8:40 Arbeitszeit",
                       "Datum, Unterschrift Arbeitnehmer"}
        << QStringList{"Saldo-Vortrag", "Saldo neu", "Bundesland: Bayern"} << 4;
}

// The form read back as its reader sees it: each line's words in order on
// A4 pages, every page with its number and, where days stand on it, the
// table's heading row; its fonts embedded.
void TestTimesheet::work_time_form() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    QFETCH(int, least_pages);
    const ReportResult result = run(arguments + QStringList{QStringLiteral("--pdf=form.pdf")},
                                    file_bytes(QStringLiteral(REPORT_FIXTURES) +
                                               QStringLiteral("/arbeitsmonat.log")));
    QCOMPARE(result.exit_code, EXIT_REPORTED);
    QVERIFY2(result.err.contains("Arbeitszeitnachweis: " +
                                 QDir::current().filePath(QStringLiteral("form.pdf")).toUtf8()),
             result.err.constData());
    QVERIFY(result.out.isEmpty());
    const QString text = pdf_text(QStringLiteral("form.pdf"));
    for (const QString& line : lines)
        QVERIFY2(line_pattern(line).match(text).hasMatch(), qPrintable(line + u'\n' + text));
    for (const QString& line : absent)
        QVERIFY2(!text.contains(line), qPrintable(line));
    const QString info = tool_output(QStringLiteral("pdfinfo"), {QStringLiteral("form.pdf")});
    QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
    const QStringList fonts = tool_output(QStringLiteral("pdffonts"), {QStringLiteral("form.pdf")})
                                  .split(u'\n', Qt::SkipEmptyParts)
                                  .mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts)
        QVERIFY2(font.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+yes\\b"))),
                 qPrintable(font));
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= least_pages, qPrintable(info));
    const QRegularExpression day_row(QStringLiteral("^[A-Z][a-z] \\d\\d\\.\\d\\d\\.2026"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpression heading = line_pattern(QStringLiteral("Datum Beginn Ende Pausen"));
    for (qsizetype page = 0; page < pages.size(); ++page) {
        QVERIFY2(pages[page].contains(
                     QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages.size())),
                 qPrintable(pages[page]));
        if (day_row.match(pages[page]).hasMatch())
            QVERIFY2(heading.match(pages[page]).hasMatch(), qPrintable(pages[page]));
    }
}

void TestTimesheet::refused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settings_lines");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("message");
    QTest::newRow("over the log") << QStringList{"--pdf=tasks_log.tmp"} << QByteArray()
                                  << EXIT_OUTPUT_FAILED << "tasks_log.tmp";
    QTest::newRow("into a folder that is not there")
        << QStringList{"--letzter-monat", "--pdf-je-gruppe=fehlt"} << QByteArray()
        << EXIT_OUTPUT_FAILED << "fehlt/Stundennachweis";
    QTest::newRow("beside a CSV") << QStringList{"--pdf=n.pdf", "--csv"} << QByteArray()
                                  << EXIT_USAGE_OR_FILE << "--csv";
    QTest::newRow("beside the other") << QStringList{"--pdf=n.pdf", "--pdf-je-gruppe=."}
                                      << QByteArray() << EXIT_USAGE_OR_FILE << "--pdf-je-gruppe";
    QTest::newRow("the working-time record per group")
        << QStringList{"--arbeitszeit", "--pdf-je-gruppe=."} << QByteArray() << EXIT_USAGE_OR_FILE
        << "--pdf-je-gruppe";
    QTest::newRow("without a file")
        << QStringList{"--pdf="} << QByteArray() << EXIT_USAGE_OR_FILE << "--pdf";
    QTest::newRow("an empty sender's line") << QStringList{"--pdf=n.pdf", "--absender="}
                                            << QByteArray() << EXIT_USAGE_OR_FILE << "--absender";
    QTest::newRow("a file in the settings")
        << QStringList{} << QByteArray("pdf = n.pdf\n") << EXIT_USAGE_OR_FILE << "pdf";
    QTest::newRow("a sender's line without a value")
        << QStringList{"--pdf=n.pdf"} << QByteArray("absender =\n") << EXIT_USAGE_OR_FILE
        << "absender";
}

void TestTimesheet::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings_lines);
    QFETCH(int, exit_code);
    QFETCH(QString, message);
    if (!settings_lines.isEmpty())
        write_file(QString::fromStdString(settings->native()), settings_lines);
    const ReportResult result = run(arguments);
    QCOMPARE(result.exit_code, exit_code);
    QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
    QCOMPARE(file_bytes(QStringLiteral("tasks_log.tmp")), LOG);
    QVERIFY(!QFile::exists(QStringLiteral("n.pdf")));
}

QTEST_MAIN(TestTimesheet)
#include "test_timesheet.moc"
