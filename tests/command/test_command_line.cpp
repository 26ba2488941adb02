// SPDX-License-Identifier: GPL-3.0-or-later
// A command line read against an option table such as the report's: what
// each way of writing an option gives, and where reading stops.
#include "command/command_line.h"
#include "wording/visible_text.h"

#include <QTest>
#include <algorithm>

namespace {

const QList<OptionSpelling> OPTIONS{
    {{QStringLiteral("von")}, true},
    {{QStringLiteral("datei")}, true},
    {{QStringLiteral("xlsx")}, true},
    {{QStringLiteral("heute")}, false},
    {{QStringLiteral("woche")}, false},
    {{QStringLiteral("h"), QStringLiteral("help")}, false},
    {{QStringLiteral("v"), QStringLiteral("version")}, false},
};

// "name=value,value …" for each option given, by name, then the arguments
// and the error, so that one string shows all of a result.
QString described(const ScannedCommandLine& scanned) {
    QStringList parts;
    QStringList names = scanned.given.values.keys();
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        QStringList values;
        for (const QByteArray& value : scanned.given.values[name])
            values << QString::fromLatin1(value.toPercentEncoding());
        parts << name + u'=' + values.join(u',');
    }
    for (const QByteArray& argument : scanned.given.arguments)
        parts << QStringLiteral("argument ") + QString::fromLatin1(argument.toPercentEncoding());
    if (scanned.error) {
        static const char* const kinds[] = {"unknown", "missing value", "unexpected value"};
        parts << QString::fromLatin1(kinds[int(scanned.error->kind)]) + u' ' +
                     visible_bytes(scanned.error->option);
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void scanned_data();
    void scanned();
};

void TestCommandLine::scanned_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("expected");

    using L = QList<QByteArray>;
    QTest::newRow("nothing") << L{} << QString();
    QTest::newRow("value after an equals sign")
        << L{"--von=2026-01-01"} << QStringLiteral("von=2026-01-01");
    QTest::newRow("value as the next argument")
        << L{"--von", "2026-01-01"} << QStringLiteral("von=2026-01-01");
    QTest::newRow("a value that looks like an option")
        << L{"--datei", "--heute"} << QStringLiteral("datei=--heute");
    QTest::newRow("an equals sign inside the value")
        << L{"--datei=a=b"} << QStringLiteral("datei=a%3Db");
    QTest::newRow("an empty value") << L{"--xlsx="} << QStringLiteral("xlsx=");
    QTest::newRow("a value that is not UTF-8, byte for byte")
        << L{"--datei=\xff\xfe.log"} << QStringLiteral("datei=%FF%FE.log");
    QTest::newRow("each time given, in order")
        << L{"--von=1", "--heute", "--von", "2", "--heute"} << QStringLiteral("heute=,; von=1,2");
    QTest::newRow("one-letter options run together")
        << L{"-hv"} << QStringLiteral("help=; version=");
    QTest::newRow("one-letter and long name are one option")
        << L{"-h", "--help"} << QStringLiteral("help=,");
    QTest::newRow("arguments where they stand")
        << L{"a", "--heute", "-", "b"}
        << QStringLiteral("heute=; argument a; argument -; argument b");
    QTest::newRow("options end at a double dash")
        << L{"--heute", "--", "--woche", "-h"}
        << QStringLiteral("heute=; argument --woche; argument -h");

    QTest::newRow("unknown long option")
        << L{"--wochen", "--heute"} << QStringLiteral("unknown --wochen");
    QTest::newRow("unknown one-letter option") << L{"-x"} << QStringLiteral("unknown -x");
    QTest::newRow("unknown letter among known ones")
        << L{"-hxv"} << QStringLiteral("help=; unknown -x");
    QTest::newRow("a one-letter name with two dashes") << L{"--h"} << QStringLiteral("unknown --h");
    QTest::newRow("a long name with one dash")
        << L{"-heute"} << QStringLiteral("help=; unknown -e");
    QTest::newRow("value missing at the end")
        << L{"--heute", "--von"} << QStringLiteral("heute=; missing value --von");
    QTest::newRow("value given to a switch")
        << L{"--heute=ja", "--woche"} << QStringLiteral("unexpected value --heute");
    QTest::newRow("an option written with an umlaut")
        << L{"--größe"} << QStringLiteral("unknown --größe");
    QTest::newRow("an unknown name as its bytes, its value left out")
        << L{"--\x1b[2J\xff=1"} << QStringLiteral("unknown --\\x1b[2J\\xff");
}

void TestCommandLine::scanned() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, expected);

    arguments.prepend("pensumo-bericht");
    QCOMPARE(described(scan_command_line(arguments, OPTIONS)), expected);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
