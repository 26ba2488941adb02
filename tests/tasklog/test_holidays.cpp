// SPDX-License-Identifier: GPL-3.0-or-later
#include "tasklog/holidays.h"

#include <QProcess>
#include <QSet>
#include <QTest>

class TestHolidays : public QObject {
    Q_OBJECT

private slots:
    void easter_sunday_data();
    void easter_sunday();
    void holiday_on_data();
    void holiday_on();
    void state_codes_data();
    void state_codes();
    void same_as_library_but_where_laws_differ();
};

Q_DECLARE_METATYPE(std::optional<Holiday>)
Q_DECLARE_METATYPE(std::optional<State>)

namespace {

constexpr int FIRST_YEAR = 1995;
constexpr int LAST_YEAR = 2099;

QDate day(const char* iso) {
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

// The library's short names of the holidays it gives.
const QHash<QString, Holiday> LIBRARY_NAMES = {
    {"neuj", Holiday::Neujahr},
    {"hl3k", Holiday::HeiligeDreiKoenige},
    {"frau", Holiday::Frauentag},
    {"karf", Holiday::Karfreitag},
    {"osts", Holiday::Ostersonntag},
    {"ostm", Holiday::Ostermontag},
    {"1mai", Holiday::ErsterMai},
    {"befr", Holiday::TagDerBefreiung},
    {"himm", Holiday::ChristiHimmelfahrt},
    {"pfis", Holiday::Pfingstsonntag},
    {"pfim", Holiday::Pfingstmontag},
    {"fron", Holiday::Fronleichnam},
    {"mari", Holiday::MariaeHimmelfahrt},
    {"kind", Holiday::Weltkindertag},
    {"3okt", Holiday::TagDerDeutschenEinheit},
    {"refo", Holiday::Reformationstag},
    {"alhe", Holiday::Allerheiligen},
    {"buss", Holiday::BussUndBettag},
    {"wei1", Holiday::ErsterWeihnachtstag},
    {"wei2", Holiday::ZweiterWeihnachtstag},
};

// A holiday of one state on one day, and who names it: ours or the library.
struct Difference {
    State state;
    QDate date;
    Holiday holiday;
    bool ours;
    friend bool operator==(const Difference&, const Difference&) = default;
};
size_t qHash(const Difference& difference, size_t seed = 0) {
    return qHashMulti(seed, int(difference.state), difference.date, int(difference.holiday),
                      difference.ours);
}
QString described(const Difference& difference) {
    return QStringLiteral("%1 %2 %3 nur %4")
        .arg(state_code(difference.state), difference.date.toString(Qt::ISODate),
             LIBRARY_NAMES.key(difference.holiday),
             difference.ours ? "bei uns" : "in der Bibliothek");
}

// The holidays a law gives that Date::Holidays::DE 2.06 does not, each for
// the years given, and the law.
struct KnownDifference {
    State state;
    Holiday holiday;
    int first_year;
    int last_year;
    const char* law;
};
constexpr KnownDifference KNOWN_DIFFERENCES[] = {
    {State::BY, Holiday::MariaeHimmelfahrt, FIRST_YEAR, LAST_YEAR,
     "Art. 1 Abs. 1 Nr. 2 of Bavaria's Feiertagsgesetz, in the municipalities of mostly Catholic "
     "people, which are most; the library gives it only when asked for"},
    {State::BE, Holiday::TagDerBefreiung, 2025, 2025,
     "Berlin's Gesetz über die Sonn- und Feiertage, changed for 8 May 2025 once; the library "
     "knows 2020 alone"},
};

// The days of a known difference, as we give them.
QSet<Difference> days_of(const KnownDifference& row) {
    QSet<Difference> days;
    for (int year = row.first_year; year <= row.last_year; ++year)
        for (const DatedHoliday& holiday : public_holidays(year, row.state))
            if (holiday.holiday == row.holiday)
                days.insert({row.state, holiday.date, row.holiday, true});
    return days;
}

// Every "BY 2024-01-06 hl3k" line of the library as a holiday of a state.
QSet<Difference> library_holidays() {
    QProcess library;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", "UTC");
    library.setProcessEnvironment(environment);
    library.start(PERL_PROGRAM, {LIBRARY_HOLIDAYS_SCRIPT, QString::number(FIRST_YEAR),
                                 QString::number(LAST_YEAR)});
    if (!library.waitForFinished(60'000) || library.exitCode() != 0)
        qFatal("Date::Holidays::DE: %s", library.readAllStandardError().constData());
    QSet<Difference> holidays;
    for (const QByteArray& line : library.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3)
            continue;
        const auto state = state_from_code(QString::fromLatin1(fields[0]));
        const auto holiday = LIBRARY_NAMES.constFind(QString::fromLatin1(fields[2]));
        if (!state || holiday == LIBRARY_NAMES.cend())
            qFatal("Date::Holidays::DE gave an unknown line: %s", line.constData());
        holidays.insert({*state, QDate::fromString(QString::fromLatin1(fields[1]), Qt::ISODate),
                         *holiday, false});
    }
    return holidays;
}

QSet<Difference> our_holidays() {
    QSet<Difference> holidays;
    for (int year = FIRST_YEAR; year <= LAST_YEAR; ++year)
        for (State state : ALL_STATES)
            for (const DatedHoliday& holiday : public_holidays(year, state))
                holidays.insert({state, holiday.date, holiday.holiday, true});
    return holidays;
}

QSet<Difference> flipped(const QSet<Difference>& holidays) {
    QSet<Difference> result;
    for (Difference holiday : holidays) {
        holiday.ours = !holiday.ours;
        result.insert(holiday);
    }
    return result;
}

} // namespace

void TestHolidays::easter_sunday_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("easter");
    QTest::newRow("2000") << 2000 << day("2000-04-23");
    QTest::newRow("2024, in March") << 2024 << day("2024-03-31");
    QTest::newRow("2025") << 2025 << day("2025-04-20");
    QTest::newRow("1818, the earliest day") << 1818 << day("1818-03-22");
    QTest::newRow("2038, the latest day") << 2038 << day("2038-04-25");
    QTest::newRow("1954, the exception of 25 April") << 1954 << day("1954-04-18");
    QTest::newRow("1981, the exception of 26 April") << 1981 << day("1981-04-19");
    QTest::newRow("2200, a century without leap day") << 2200 << day("2200-04-06");
}

void TestHolidays::easter_sunday() {
    QFETCH(int, year);
    QFETCH(QDate, easter);
    QCOMPARE(::easter_sunday(year), easter);
}

// The years each state's holidays begin or end, one day before and after.
void TestHolidays::holiday_on_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<State>("state");
    QTest::addColumn<std::optional<Holiday>>("holiday");
    const std::optional<Holiday> none;
    QTest::newRow("Reformationstag in Bavaria in 2017")
        << day("2017-10-31") << State::BY << std::optional(Holiday::Reformationstag);
    QTest::newRow("not in Bavaria in 2018") << day("2018-10-31") << State::BY << none;
    QTest::newRow("Reformationstag in Hamburg since 2018")
        << day("2018-10-31") << State::HH << std::optional(Holiday::Reformationstag);
    QTest::newRow("not in Hamburg in 2016") << day("2016-10-31") << State::HH << none;
    QTest::newRow("Frauentag in Berlin since 2019")
        << day("2019-03-08") << State::BE << std::optional(Holiday::Frauentag);
    QTest::newRow("not in Berlin in 2018") << day("2018-03-08") << State::BE << none;
    QTest::newRow("Frauentag in Mecklenburg-Vorpommern since 2023")
        << day("2023-03-08") << State::MV << std::optional(Holiday::Frauentag);
    QTest::newRow("not there in 2022") << day("2022-03-08") << State::MV << none;
    QTest::newRow("Weltkindertag in Thuringia since 2019")
        << day("2019-09-20") << State::TH << std::optional(Holiday::Weltkindertag);
    QTest::newRow("not there in 2018") << day("2018-09-20") << State::TH << none;
    QTest::newRow("8 May 2025 in Berlin")
        << day("2025-05-08") << State::BE << std::optional(Holiday::TagDerBefreiung);
    QTest::newRow("not in Brandenburg") << day("2025-05-08") << State::BB << none;
    QTest::newRow("not in Berlin in 2024") << day("2024-05-08") << State::BE << none;
    QTest::newRow("17 June 2028 in Berlin, by no law") << day("2028-06-17") << State::BE << none;
    QTest::newRow("Buß- und Bettag in Saxony, 23 November a Wednesday")
        << day("2022-11-16") << State::SN << std::optional(Holiday::BussUndBettag);
    QTest::newRow("and 23 November itself not") << day("2022-11-23") << State::SN << none;
    QTest::newRow("Buß- und Bettag everywhere in 1994")
        << day("1994-11-16") << State::NW << std::optional(Holiday::BussUndBettag);
    QTest::newRow("not in Bavaria since 1995") << day("1995-11-22") << State::BY << none;
    QTest::newRow("Mariä Himmelfahrt in all of Bavaria")
        << day("2024-08-15") << State::BY << std::optional(Holiday::MariaeHimmelfahrt);
    QTest::newRow("Ostersonntag in Brandenburg")
        << day("2024-03-31") << State::BB << std::optional(Holiday::Ostersonntag);
    QTest::newRow("not in Hesse, whose law names every Sunday")
        << day("2024-03-31") << State::HE << none;
}

void TestHolidays::holiday_on() {
    QFETCH(QDate, date);
    QFETCH(State, state);
    QFETCH(std::optional<Holiday>, holiday);
    QCOMPARE(public_holiday_on(date, state), holiday);
}

void TestHolidays::state_codes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<std::optional<State>>("state");
    QTest::newRow("upper case") << "NW" << std::optional(State::NW);
    QTest::newRow("lower case") << "sh" << std::optional(State::SH);
    QTest::newRow("the last one") << "TH" << std::optional(State::TH);
    QTest::newRow("no state") << "XY" << std::optional<State>();
    QTest::newRow("a state's name") << "Bayern" << std::optional<State>();
    QTest::newRow("nothing") << "" << std::optional<State>();
}

void TestHolidays::state_codes() {
    QFETCH(QString, code);
    QFETCH(std::optional<State>, state);
    QCOMPARE(state_from_code(code), state);
    if (state)
        QCOMPARE(state_code(*state), code.toUpper());
}

// Every state's holidays of every year against Debian's Date::Holidays::DE;
// each difference must stand in KNOWN_DIFFERENCES, and each of those must
// still be one.
void TestHolidays::same_as_library_but_where_laws_differ() {
    const QSet<Difference> ours = our_holidays();
    const QSet<Difference> library = library_holidays();
    QSet<Difference> differences = ours - flipped(library);
    differences |= library - flipped(ours);
    QSet<Difference> known;
    QStringList unknown;
    for (const KnownDifference& row : KNOWN_DIFFERENCES) {
        const QSet<Difference> days = days_of(row);
        if (days.isEmpty() || !differences.contains(days))
            unknown << QStringLiteral("%1 %2 steht in der Tabelle (%3), ist aber keine Abweichung")
                           .arg(state_code(row.state), LIBRARY_NAMES.key(row.holiday),
                                QString::fromUtf8(row.law));
        known |= days;
    }
    for (const Difference& difference : differences - known)
        unknown << described(difference);
    unknown.sort();
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join('\n')));
    QVERIFY(library.size() > 16 * (LAST_YEAR - FIRST_YEAR));
}

QTEST_GUILESS_MAIN(TestHolidays)
#include "test_holidays.moc"
