// SPDX-License-Identifier: GPL-3.0-or-later
#include "worktime_texts.h"

#include "wording/holiday_names.h"
#include "wording/visible_text.h"

namespace {

// "30 Minuten", "1 Minute", whole minutes, rounded down, so that a break a
// note names as too short is never shown as long enough.
QString minutes(qint64 seconds) {
    const qint64 whole = seconds / SECONDS_PER_MINUTE;
    return whole == 1 ? QStringLiteral("1 Minute") : QStringLiteral("%1 Minuten").arg(whole);
}

// "9 Stunden 45 Minuten", "6 Stunden 30 Minuten": the Act's steps.
QString hours_and_minutes(qint64 hours_seconds, qint64 minutes_seconds) {
    return QStringLiteral("%1 Stunden %2")
        .arg(hours_seconds / SECONDS_PER_HOUR)
        .arg(minutes(minutes_seconds));
}

// "gestern 22:10" for the day before `day`, "2:10" for `day` itself, else
// "13.03. 22:10".
QString previous_end_text(const QDateTime& end, QDate day) {
    const QString time = end.time().toString(QStringLiteral("H:mm"));
    if (end.date() == day)
        return time;
    if (end.date() == day.addDays(-1))
        return QStringLiteral("gestern ") + time;
    return end.date().toString(QStringLiteral("dd.MM. ")) + time;
}

template <class... Cases> struct Overloaded : Cases... { using Cases::operator()...; };
template <class... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

} // namespace

QString work_clock(qint64 seconds) {
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    const qint64 size = seconds < 0 ? -seconds : seconds;
    QString clock = QStringLiteral("%1%2:%3")
                        .arg(sign)
                        .arg(size / SECONDS_PER_HOUR)
                        .arg(size / SECONDS_PER_MINUTE % 60, 2, 10, QLatin1Char('0'));
    if (size % SECONDS_PER_MINUTE != 0)
        clock += QStringLiteral(":%1").arg(size % SECONDS_PER_MINUTE, 2, 10, QLatin1Char('0'));
    return clock;
}

QString work_note_text(const WorkNote& note, QDate day) {
    return std::visit(
        Overloaded{
            [](const TooLittleBreak& too_little) {
                return QStringLiteral("%1 Arbeitszeit, %2 Pause (ab %3)")
                    .arg(work_clock(too_little.work_seconds),
                         minutes(too_little.counted_break_seconds),
                         hours_and_minutes(too_little.needed.after_seconds,
                                           too_little.needed.break_seconds));
            },
            [](const TooLongWithoutBreak& stretch) {
                return QStringLiteral("%1 ohne Pause am Stück")
                    .arg(work_clock(stretch.stretch_seconds));
            },
            [](const TooLongDay& long_day) {
                return QStringLiteral("%1 Arbeitszeit (höchstens %2 Stunden)")
                    .arg(work_clock(long_day.work_seconds))
                    .arg(LONGEST_DAY_SECONDS / SECONDS_PER_HOUR);
            },
            [day](const TooShortRest& rest) {
                return QStringLiteral("Ruhezeit %1 seit %2 (mindestens %3 Stunden)")
                    .arg(work_clock(rest.rest_seconds), previous_end_text(rest.previous_end, day))
                    .arg(SHORTEST_REST_SECONDS / SECONDS_PER_HOUR);
            },
            [](const WorkOnSunday&) { return QStringLiteral("Sonntag"); },
            [](const WorkOnHoliday& holiday) {
                return QStringLiteral("Feiertag: ") + wording::holiday_name(holiday.holiday);
            },
        },
        note);
}

QString absence_name(Absence absence) {
    switch (absence) {
    case Absence::Leave:
        return QStringLiteral("Urlaub");
    case Absence::Sickness:
        return QStringLiteral("Krank");
    }
    return {};
}

namespace work_time_texts {

QString help_rules() {
    return QStringLiteral(
        "\n"
        "Arbeitszeit:\n"
        "  --arbeitszeit zeigt je Tag des Zeitraums Beginn (den Start des ersten\n"
        "  Eintrags), Ende (das Ende des letzten), Pausen (die Lücken und die Einträge\n"
        "  eines Musters von --pause), Arbeitszeit (die übrige Zeit, jeder Moment\n"
        "  einmal), Soll und Saldo. Ein Eintrag, der zu --urlaub oder --krank passt,\n"
        "  macht seinen Tag zum Urlaubs- oder Krankheitstag, der sein Soll erfüllt.\n"
        "  An den Feiertagen des mit --bundesland gewählten Landes ist das Soll 0:00.\n"
        "  Hinweise nennen, was das Protokoll zeigt: zu wenig Pause (30 Minuten ab 6,\n"
        "  45 ab 9 Stunden, nur Pausen ab 15 Minuten zählen), mehr als 6 Stunden am\n"
        "  Stück, mehr als 10 Stunden, weniger als 11 Stunden Ruhezeit, Arbeit an\n"
        "  Sonn- und Feiertagen. --runden, --runden-je, --satz, --nur, --ohne und die\n"
        "  übrigen Ansichten gelten dabei nicht; wo die Einstellungen sie nennen,\n"
        "  ersetzt --arbeitszeit sie. Ein Muster, das im Zeitraum keinen Eintrag\n"
        "  trifft, steht in der Standardfehlerausgabe. In den Einstellungen etwa:\n"
        "  „soll = 8:00“, „soll freitag = 6:00“, „bundesland = BY“, „pause =\n"
        "  Mittagspause“, „urlaub = Urlaub“, „krank = Krank*“, „saldo-vortrag =\n"
        "  12:30“.\n");
}

QString not_a_target(const QString& value, const QString& option) {
    return QStringLiteral("„%1“ bei %2 ist kein Soll eines Tages wie 8:00 oder 0:00, höchstens "
                          "24:00.")
        .arg(value, option);
}

QString not_a_weekday(const QString& day, const QString& option) {
    return QStringLiteral("„%1“ bei %2 ist kein Wochentag wie montag oder freitag.")
        .arg(day.trimmed(), option);
}

QString not_a_state(const QString& value, const QString& option) {
    QStringList codes;
    for (const State state : ALL_STATES)
        codes << state_code(state).toString();
    return QStringLiteral("„%1“ bei %2 ist kein Bundesland; es gilt eines der Kürzel %3.")
        .arg(value, option, codes.join(QStringLiteral(", ")));
}

QString not_a_balance(const QString& value, const QString& option) {
    return QStringLiteral("„%1“ bei %2 ist kein Saldo in Stunden und Minuten wie 12:30 oder "
                          "-3:15.")
        .arg(value, option);
}

QString pattern_matches_nothing(const QString& pattern, const QString& option) {
    return QStringLiteral("Das Muster „%1“ bei %2 trifft im Zeitraum keinen Eintrag.")
        .arg(pattern, option);
}

QString state_line(const std::optional<State>& state) {
    if (!state)
        return QStringLiteral("Bundesland: nicht gewählt, Feiertage haben ihr Soll");
    return QStringLiteral("Bundesland: ") + wording::state_name(*state);
}

QString targets_line(const WorkContract& contract) {
    QStringList parts;
    for (int day = 0; day < 7;) {
        int last = day;
        while (last + 1 < 7 && contract.target_seconds[std::size_t(last + 1)] ==
                                   contract.target_seconds[std::size_t(day)])
            ++last;
        const qint64 seconds = contract.target_seconds[std::size_t(day)];
        const QString first_name = short_weekday(QDate(2024, 1, 1).addDays(day));
        const QString days = last == day ? first_name
                                         : first_name + u'–' +
                                               short_weekday(QDate(2024, 1, 1).addDays(last));
        if (seconds > 0)
            parts << days + u' ' + work_clock(seconds);
        day = last + 1;
    }
    return QStringLiteral("Soll: ") +
           (parts.isEmpty() ? QStringLiteral("keines") : parts.join(QStringLiteral(", ")));
}

QString patterns_line(const QString& kind, const QStringList& patterns) {
    if (patterns.isEmpty())
        return {};
    QStringList quoted;
    for (const QString& pattern : patterns)
        quoted << QStringLiteral("„%1“").arg(visible_text(pattern));
    return kind + QStringLiteral(": ") + quoted.join(QStringLiteral(", "));
}

QString short_weekday(QDate day) {
    static const QStringList names{QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                   QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                   QStringLiteral("So")};
    return names.value(day.dayOfWeek() - 1);
}

QString ends_on(QDate day) {
    return QStringLiteral("Ende am ") + day.toString(QStringLiteral("dd.MM."));
}

QString days_counted(int worked, int leave, int sick) {
    return QStringLiteral("%1 %2, %3 %4, %5 %6")
        .arg(worked)
        .arg(worked == 1 ? QStringLiteral("Tag mit Arbeit") : DAYS_WORKED)
        .arg(leave)
        .arg(leave == 1 ? QStringLiteral("Urlaubstag") : LEAVE_DAYS)
        .arg(sick)
        .arg(sick == 1 ? QStringLiteral("Krankheitstag") : SICK_DAYS);
}

QString form_written(const QString& path) {
    return TITLE + QStringLiteral(": ") + path;
}

} // namespace work_time_texts
