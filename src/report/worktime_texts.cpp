// SPDX-License-Identifier: GPL-3.0-or-later
#include "worktime_texts.h"

#include "wording/holiday_names.h"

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
