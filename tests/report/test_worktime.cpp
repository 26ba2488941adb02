// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/worktime.h"
#include "report/worktime_rules.h"
#include "report/worktime_texts.h"

#include <QTest>

class TestWorktime : public QObject {
    Q_OBJECT

private slots:
    void day_figures_data();
    void day_figures();
    void notes_data();
    void notes();
    void target_and_balance_data();
    void target_and_balance();
    void month_balance_data();
    void month_balance();
};

Q_DECLARE_METATYPE(std::optional<State>)

namespace {

// The clock the running entry runs up to.
const QDateTime NOW(QDate(2024, 6, 3), QTime(13, 30), Qt::LocalTime);

// A log entry from "2024-06-03 08:00-12:30 Text": an end before the start
// is on the next day, and no end runs up to NOW; "08:00=-1:00:00" is a
// total as a hand may have written it.
TaskEntry logged(const QString& line) {
    const QStringList words = line.split(u' ');
    const QStringList times = words[1].split(u'-');
    const QDate date = QDate::fromString(words[0], Qt::ISODate);
    const QDateTime start(date, QTime::fromString(times[0].section(u'=', 0, 0), Qt::ISODate));
    TaskEntry running = make_running_entry(words.mid(2).join(u' '), start);
    if (words[1].contains(u'=')) {
        running.Zeit_gesamt = words[1].section(u'=', 1);
        running.Status = QString::fromLatin1(STATUS_STOPPED);
        return running;
    }
    if (times[1].isEmpty())
        return running;
    QDateTime end(date, QTime::fromString(times[1], Qt::ISODate));
    if (end < start)
        end = end.addDays(1);
    return *stopped_entry(running, end);
}

QList<WorkEntry> work_entries(const QStringList& lines) {
    QList<WorkEntry> entries;
    for (const QString& line : lines)
        entries.append(*work_entry(logged(line), NOW));
    return entries;
}

QString clock_of(const std::optional<QDateTime>& reading) {
    return reading ? reading->toString(QStringLiteral("dd. HH:mm")) : QStringLiteral("keine");
}

qint64 hours(int hours, int minutes = 0) {
    return hours * SECONDS_PER_HOUR + minutes * 60;
}

WorkRules rules_in(std::optional<State> state) {
    WorkRules rules;
    rules.break_patterns = {QStringLiteral("Pause*")};
    rules.leave_patterns = {QStringLiteral("Urlaub")};
    rules.sickness_patterns = {QStringLiteral("krank*")};
    rules.state = state;
    return rules;
}

QStringList note_texts(const WorkDay& day) {
    QStringList texts;
    for (const WorkNote& note : work_notes(day))
        texts << work_note_text(note, day.date);
    return texts;
}

} // namespace

void TestWorktime::day_figures_data() {
    QTest::addColumn<QStringList>("entries");
    // Beginn, Ende (day of the month and time), Arbeitszeit, Pausen, the
    // breaks that count, the longest stretch.
    QTest::addColumn<QStringList>("figures");
    QTest::newRow("a gap at noon")
        << QStringList{"2024-06-03 08:00-12:00 A", "2024-06-03 12:30-17:00 B"}
        << QStringList{"03. 08:00", "03. 17:00", "8:30", "0:30", "0:30", "4:30"};
    QTest::newRow("a break entry and a gap beside it make one break")
        << QStringList{"2024-06-03 08:00-12:00 A", "2024-06-03 12:00-12:10 Pause",
                       "2024-06-03 12:15-16:00 A"}
        << QStringList{"03. 08:00", "03. 16:00", "7:45", "0:15", "0:15", "4:00"};
    QTest::newRow("a break of 14 minutes does not end the stretch")
        << QStringList{"2024-06-03 08:00-11:00 A", "2024-06-03 11:14-14:00 A"}
        << QStringList{"03. 08:00", "03. 14:00", "5:46", "0:14", "0:00", "5:46"};
    QTest::newRow("overlapping entries count once")
        << QStringList{"2024-06-03 09:00-12:00 A", "2024-06-03 11:00-13:00 B"}
        << QStringList{"03. 09:00", "03. 13:00", "4:00", "0:00", "0:00", "4:00"};
    QTest::newRow("a break entry inside work is cut out of it")
        << QStringList{"2024-06-03 09:00-17:00 A", "2024-06-03 12:00-12:30 Pause Mittag"}
        << QStringList{"03. 09:00", "03. 17:00", "7:30", "0:30", "0:30", "4:30"};
    QTest::newRow("a break before work is a break, not one between work")
        << QStringList{"2024-06-03 08:00-08:30 Pause", "2024-06-03 08:30-12:00 A"}
        << QStringList{"03. 08:00", "03. 12:00", "3:30", "0:30", "0:00", "3:30"};
    QTest::newRow("a run over midnight counts on its start day")
        << QStringList{"2024-06-03 22:00-02:00 A"}
        << QStringList{"03. 22:00", "04. 02:00", "4:00", "0:00", "0:00", "4:00"};
    QTest::newRow("the running entry runs up to the clock")
        << QStringList{"2024-06-03 07:00-09:00 A", "2024-06-03 09:15- B"}
        << QStringList{"03. 07:00", "03. 13:30", "6:15", "0:15", "0:15", "4:15"};
    QTest::newRow("a total below zero is no time")
        << QStringList{"2024-06-03 08:00=-1:00:00 A"}
        << QStringList{"03. 08:00", "03. 08:00", "0:00", "0:00", "0:00", "0:00"};
    QTest::newRow("a day of leave has no begin")
        << QStringList{"2024-06-03 08:00-08:01 Urlaub"}
        << QStringList{"keine", "keine", "0:00", "0:00", "0:00", "0:00"};
}

void TestWorktime::day_figures() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, figures);
    const WorkDay day = work_day(QDate(2024, 6, 3), work_entries(entries), rules_in({}), {});
    QCOMPARE((QStringList{clock_of(day.begin), clock_of(day.end), work_clock(day.work_seconds),
                          work_clock(day.break_seconds), work_clock(day.counted_break_seconds),
                          work_clock(day.longest_stretch_seconds)}),
             figures);
}

// Each rule with a day that keeps it and one that breaks it by a minute.
void TestWorktime::notes_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<std::optional<State>>("state");
    QTest::addColumn<QStringList>("notes");
    const std::optional<State> anywhere;
    QTest::newRow("6:00 without a break")
        << QStringList{"2024-06-04 08:00-14:00 A"} << anywhere << QStringList{};
    QTest::newRow("6:01 without a break")
        << QStringList{"2024-06-04 08:00-14:01 A"} << anywhere
        << QStringList{"6:01 Arbeitszeit, 0 Minuten Pause (ab 6 Stunden 30 Minuten)",
                       "6:01 ohne Pause am Stück"};
    QTest::newRow("6:00 and 30 seconds without a break")
        << QStringList{"2024-06-04 08:00:00-14:00:30 A"} << anywhere
        << QStringList{"6:00:30 Arbeitszeit, 0 Minuten Pause (ab 6 Stunden 30 Minuten)",
                       "6:00:30 ohne Pause am Stück"};
    QTest::newRow("6:01 after a break of 14 minutes, which does not count")
        << QStringList{"2024-06-04 08:00-11:00 A", "2024-06-04 11:14-14:15 A"} << anywhere
        << QStringList{"6:01 Arbeitszeit, 0 Minuten Pause (ab 6 Stunden 30 Minuten)",
                       "6:01 ohne Pause am Stück"};
    QTest::newRow("6:01 after a break of 15 minutes, too short but counted")
        << QStringList{"2024-06-04 08:00-11:00 A", "2024-06-04 11:15-14:16 A"} << anywhere
        << QStringList{"6:01 Arbeitszeit, 15 Minuten Pause (ab 6 Stunden 30 Minuten)"};
    QTest::newRow("9:00 with 30 minutes")
        << QStringList{"2024-06-04 07:00-12:00 A", "2024-06-04 12:30-16:30 A"} << anywhere
        << QStringList{};
    QTest::newRow("9:01 with 30 minutes")
        << QStringList{"2024-06-04 07:00-12:00 A", "2024-06-04 12:30-16:31 A"} << anywhere
        << QStringList{"9:01 Arbeitszeit, 30 Minuten Pause (ab 9 Stunden 45 Minuten)"};
    QTest::newRow("10:00 with 45 minutes")
        << QStringList{"2024-06-04 07:00-12:00 A", "2024-06-04 12:45-17:45 A"} << anywhere
        << QStringList{};
    QTest::newRow("10:01 with 45 minutes")
        << QStringList{"2024-06-04 07:00-12:00 A", "2024-06-04 12:45-17:46 A"} << anywhere
        << QStringList{"10:01 Arbeitszeit (höchstens 10 Stunden)"};
    QTest::newRow("11:00 of rest after a day to 23:00")
        << QStringList{"2024-06-03 15:00-23:00 A", "2024-06-04 10:00-12:00 A"} << anywhere
        << QStringList{};
    QTest::newRow("10:59 of rest after a day to 23:01")
        << QStringList{"2024-06-03 15:00-23:01 A", "2024-06-04 10:00-12:00 A"} << anywhere
        << QStringList{"Ruhezeit 10:59 seit gestern 23:01 (mindestens 11 Stunden)"};
    QTest::newRow("10:59 of rest after a run over midnight")
        << QStringList{"2024-06-03 20:00-01:00 A", "2024-06-04 11:59-13:00 A"} << anywhere
        << QStringList{"Ruhezeit 10:59 seit 1:00 (mindestens 11 Stunden)"};
    QTest::newRow("a day of breaks alone is no working day")
        << QStringList{"2024-06-03 20:00-23:30 Pause", "2024-06-04 08:00-12:00 A"} << anywhere
        << QStringList{};
    QTest::newRow("a Sunday") << QStringList{"2024-06-09 10:00-11:00 A"} << anywhere
                              << QStringList{"Sonntag"};
    QTest::newRow("a public holiday in Bavaria")
        << QStringList{"2024-05-30 10:00-11:00 A"} << std::optional(State::BY)
        << QStringList{"Feiertag: Fronleichnam"};
    QTest::newRow("the same day in Berlin")
        << QStringList{"2024-05-30 10:00-11:00 A"} << std::optional(State::BE) << QStringList{};
    QTest::newRow("Ostersonntag in Brandenburg is both")
        << QStringList{"2024-03-31 10:00-11:00 A"} << std::optional(State::BB)
        << QStringList{"Sonntag", "Feiertag: Ostersonntag"};
    QTest::newRow("a Sunday of leave only")
        << QStringList{"2024-06-09 10:00-11:00 Urlaub"} << anywhere << QStringList{};
}

// The last entry's day, as the first of a record, whose rest comes from the
// entries before it, and as the second.
void TestWorktime::notes() {
    QFETCH(QStringList, entries);
    QFETCH(std::optional<State>, state);
    QFETCH(QStringList, notes);
    const QList<WorkEntry> work = work_entries(entries);
    const QDate date = work.last().start.date();
    const WorkRecord alone = work_record(date, date, work, rules_in(state), 0);
    const WorkRecord after = work_record(date.addDays(-1), date, work, rules_in(state), 0);
    QCOMPARE(note_texts(alone.days.last()), notes);
    QCOMPARE(note_texts(after.days.last()), notes);
}

void TestWorktime::target_and_balance_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<std::optional<State>>("state");
    // Soll, Saldo and the absence, if any.
    QTest::addColumn<QStringList>("figures");
    const std::optional<State> anywhere;
    QTest::newRow("a Monday of 8:30")
        << QStringList{"2024-06-03 08:00-12:00 A", "2024-06-03 12:30-17:00 A"} << anywhere
        << QStringList{"8:00", "0:30", ""};
    QTest::newRow("a Monday without entries")
        << QStringList{} << anywhere << QStringList{"8:00", "-8:00", ""};
    QTest::newRow("a Friday with its own target")
        << QStringList{"2024-06-07 08:00-12:00 A"} << anywhere << QStringList{"6:00", "-2:00", ""};
    QTest::newRow("a Saturday") << QStringList{"2024-06-08 08:00-10:00 A"} << anywhere
                                << QStringList{"0:00", "2:00", ""};
    QTest::newRow("Fronleichnam in Bavaria")
        << QStringList{"2024-05-30 08:00-10:00 A"} << std::optional(State::BY)
        << QStringList{"0:00", "2:00", ""};
    QTest::newRow("the same day in Berlin")
        << QStringList{"2024-05-30 08:00-10:00 A"} << std::optional(State::BE)
        << QStringList{"8:00", "-6:00", ""};
    QTest::newRow("a day of leave counts as its target")
        << QStringList{"2024-06-03 00:00-00:00 urlaub"} << anywhere
        << QStringList{"8:00", "0:00", "Urlaub"};
    QTest::newRow("work on a day of leave is more")
        << QStringList{"2024-06-03 00:00-00:00 Urlaub", "2024-06-03 10:00-11:00 A"} << anywhere
        << QStringList{"8:00", "1:00", "Urlaub"};
    QTest::newRow("sick on a day of leave is sick")
        << QStringList{"2024-06-03 00:00-00:00 Krank gemeldet", "2024-06-03 00:00-00:00 Urlaub"}
        << anywhere << QStringList{"8:00", "0:00", "Krank"};
}

void TestWorktime::target_and_balance() {
    QFETCH(QStringList, entries);
    QFETCH(std::optional<State>, state);
    QFETCH(QStringList, figures);
    const QList<WorkEntry> work = work_entries(entries);
    const QDate date = work.isEmpty() ? QDate(2024, 6, 3) : work.last().start.date();
    WorkRules rules = rules_in(state);
    rules.contract.target_seconds[4] = hours(6);
    const WorkDay day = work_day(date, work, rules, {});
    QCOMPARE((QStringList{work_clock(day.target_seconds), work_clock(day.balance_seconds),
                          day.absence ? absence_name(*day.absence) : QString()}),
             figures);
}

void TestWorktime::month_balance_data() {
    QTest::addColumn<qint64>("carried");
    QTest::addColumn<qint64>("balance");
    QTest::newRow("nothing carried") << qint64(0) << -hours(69, 30);
    QTest::newRow("ten hours carried") << hours(10) << -hours(59, 30);
    QTest::newRow("a debt carried") << -hours(1, 15) << -hours(70, 45);
}

// June 2024 in Bavaria, 20 days of 8:00: a week of 8:30 a day, a week of
// leave, a sick day, leave on a Saturday that costs no day, nine days
// without entries.
void TestWorktime::month_balance() {
    QFETCH(qint64, carried);
    QFETCH(qint64, balance);
    QStringList lines;
    for (int day = 3; day <= 7; ++day)
        lines << QStringLiteral("2024-06-%1 07:30-12:00 A").arg(day, 2, 10, QLatin1Char('0'))
              << QStringLiteral("2024-06-%1 12:30-16:30 A").arg(day, 2, 10, QLatin1Char('0'));
    for (int day = 10; day <= 14; ++day)
        lines << QStringLiteral("2024-06-%1 00:00-00:00 Urlaub").arg(day);
    lines << "2024-06-17 00:00-00:00 krank"
          << "2024-06-22 00:00-00:00 Urlaub";
    const WorkRecord month = work_record(QDate(2024, 6, 1), QDate(2024, 6, 30), work_entries(lines),
                                         rules_in(State::BY), carried);
    QCOMPARE(month.days.size(), 30);
    QCOMPARE(month.work_seconds, hours(42, 30));
    QCOMPARE(month.target_seconds, hours(160));
    QCOMPARE(month.absence_seconds, hours(48));
    QCOMPARE(month.leave_days, 5);
    QCOMPARE(month.sick_days, 1);
    QCOMPARE(month.carried_balance_seconds, carried);
    QCOMPARE(month.balance_seconds, balance);
}

QTEST_GUILESS_MAIN(TestWorktime)
#include "test_worktime.moc"
