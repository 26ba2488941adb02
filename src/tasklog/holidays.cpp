// SPDX-License-Identifier: GPL-3.0-or-later
#include "holidays.h"

#include <algorithm>
#include <limits>

namespace {

constexpr QStringView STATE_CODES[STATE_COUNT] = {
    u"BW", u"BY", u"BE", u"BB", u"HB", u"HH", u"HE", u"MV",
    u"NI", u"NW", u"RP", u"SL", u"SN", u"ST", u"SH", u"TH",
};

using StateSet = quint32;

constexpr StateSet states(std::initializer_list<State> members) {
    StateSet set = 0;
    for (State state : members)
        set |= StateSet(1) << int(state);
    return set;
}
constexpr StateSet EVERY_STATE = (StateSet(1) << STATE_COUNT) - 1;

// Where a holiday falls in a year: a fixed day, a distance from Easter
// Sunday, or the Wednesday before 23 November.
struct Day {
    enum class Kind { Fixed, FromEaster, WednesdayBefore23November } kind;
    int month = 0;
    int day = 0;

    QDate in(int year) const {
        switch (kind) {
        case Kind::Fixed:
            return QDate(year, month, day);
        case Kind::FromEaster:
            return easter_sunday(year).addDays(day);
        case Kind::WednesdayBefore23November:
            break;
        }
        const QDate november_23(year, 11, 23);
        // Wednesday is 3; 23 November itself is never the day.
        const int back = (november_23.dayOfWeek() - 3 + 7) % 7;
        return november_23.addDays(-(back == 0 ? 7 : back));
    }
};
constexpr Day fixed(int month, int day) {
    return {Day::Kind::Fixed, month, day};
}
constexpr Day from_easter(int days) {
    return {Day::Kind::FromEaster, 0, days};
}

constexpr int ALWAYS_FROM = std::numeric_limits<int>::min();
constexpr int ALWAYS_TO = std::numeric_limits<int>::max();

// A holiday in some states from its first year to its last, both included,
// as each state's holiday law gives it.
struct Rule {
    Holiday holiday;
    Day day;
    StateSet where;
    int first_year = ALWAYS_FROM;
    int last_year = ALWAYS_TO;
};

using enum State;
constexpr Rule RULES[] = {
    {Holiday::Neujahr, fixed(1, 1), EVERY_STATE},
    {Holiday::HeiligeDreiKoenige, fixed(1, 6), states({BW, BY, ST})},
    {Holiday::Frauentag, fixed(3, 8), states({BE}), 2019},
    {Holiday::Frauentag, fixed(3, 8), states({MV}), 2023},
    {Holiday::Karfreitag, from_easter(-2), EVERY_STATE},
    {Holiday::Ostersonntag, from_easter(0), states({BB})},
    {Holiday::Ostermontag, from_easter(1), EVERY_STATE},
    {Holiday::ErsterMai, fixed(5, 1), EVERY_STATE},
    {Holiday::TagDerBefreiung, fixed(5, 8), states({BE}), 2020, 2020},
    {Holiday::TagDerBefreiung, fixed(5, 8), states({BE}), 2025, 2025},
    {Holiday::ChristiHimmelfahrt, from_easter(39), EVERY_STATE},
    {Holiday::Pfingstsonntag, from_easter(49), states({BB})},
    {Holiday::Pfingstmontag, from_easter(50), EVERY_STATE},
    {Holiday::Fronleichnam, from_easter(60), states({BW, BY, HE, NW, RP, SL})},
    {Holiday::MariaeHimmelfahrt, fixed(8, 15), states({BY, SL})},
    {Holiday::Weltkindertag, fixed(9, 20), states({TH}), 2019},
    {Holiday::TagDerDeutschenEinheit, fixed(10, 3), EVERY_STATE, 1990},
    {Holiday::Reformationstag, fixed(10, 31), states({BB, MV, SN, ST, TH})},
    {Holiday::Reformationstag, fixed(10, 31), states({HB, HH, NI, SH}), 2018},
    // The 500th year of the Reformation, once in every state.
    {Holiday::Reformationstag, fixed(10, 31), EVERY_STATE, 2017, 2017},
    {Holiday::Allerheiligen, fixed(11, 1), states({BW, BY, NW, RP, SL})},
    // Given up for the care insurance from 1995 on, but in Saxony.
    {Holiday::BussUndBettag,
     {Day::Kind::WednesdayBefore23November},
     EVERY_STATE,
     ALWAYS_FROM,
     1994},
    {Holiday::BussUndBettag, {Day::Kind::WednesdayBefore23November}, states({SN}), 1995},
    {Holiday::ErsterWeihnachtstag, fixed(12, 25), EVERY_STATE},
    {Holiday::ZweiterWeihnachtstag, fixed(12, 26), EVERY_STATE},
};

bool applies(const Rule& rule, int year, State state) {
    return (rule.where & states({state})) != 0 && year >= rule.first_year && year <= rule.last_year;
}

} // namespace

QStringView state_code(State state) {
    return STATE_CODES[int(state)];
}

std::optional<State> state_from_code(QStringView code) {
    for (State state : ALL_STATES)
        if (code.compare(state_code(state), Qt::CaseInsensitive) == 0)
            return state;
    return std::nullopt;
}

// The letters are the algorithm's own, as it is always written down.
QDate easter_sunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QList<DatedHoliday> public_holidays(int year, State state) {
    QList<DatedHoliday> holidays;
    for (const Rule& rule : RULES) {
        const DatedHoliday dated{rule.day.in(year), rule.holiday};
        if (applies(rule, year, state) && !holidays.contains(dated))
            holidays.append(dated);
    }
    std::stable_sort(holidays.begin(), holidays.end(),
                     [](const DatedHoliday& a, const DatedHoliday& b) { return a.date < b.date; });
    return holidays;
}

std::optional<Holiday> public_holiday_on(QDate day, State state) {
    for (const DatedHoliday& holiday : public_holidays(day.year(), state))
        if (holiday.date == day)
            return holiday.holiday;
    return std::nullopt;
}
