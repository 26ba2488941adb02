// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QStringView>
#include <array>
#include <optional>

// The sixteen states, in the order of their usual codes.
enum class State { BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH };
inline constexpr int STATE_COUNT = 16;
inline constexpr std::array<State, STATE_COUNT> ALL_STATES = {
    State::BW, State::BY, State::BE, State::BB, State::HB, State::HH, State::HE, State::MV,
    State::NI, State::NW, State::RP, State::SL, State::SN, State::ST, State::SH, State::TH,
};

// "BY" for State::BY: the code a person writes, never a word to show.
QStringView state_code(State state);
// The state of a code in either case, "by" or "BY"; nothing for anything else.
std::optional<State> state_from_code(QStringView code);

// The public holidays of the states' laws. Holidays that only some
// municipalities keep (Fronleichnam in parts of Saxony and Thuringia, the
// Augsburger Friedensfest) are left out; Mariä Himmelfahrt counts for all of
// Bavaria, where most municipalities keep it.
enum class Holiday {
    Neujahr,
    HeiligeDreiKoenige,
    Frauentag,
    Karfreitag,
    Ostersonntag,
    Ostermontag,
    ErsterMai,
    // 8 May in Berlin in 2020 and 2025, each by a law of its own.
    TagDerBefreiung,
    ChristiHimmelfahrt,
    Pfingstsonntag,
    Pfingstmontag,
    Fronleichnam,
    MariaeHimmelfahrt,
    Weltkindertag,
    TagDerDeutschenEinheit,
    Reformationstag,
    Allerheiligen,
    BussUndBettag,
    ErsterWeihnachtstag,
    ZweiterWeihnachtstag,
};

struct DatedHoliday {
    QDate date;
    Holiday holiday;
    friend bool operator==(const DatedHoliday&, const DatedHoliday&) = default;
};

// Easter Sunday of a Gregorian year (the anonymous Gregorian algorithm).
QDate easter_sunday(int year);

// The public holidays of `state` in `year`, by date, as the laws stand since
// German unity (Tag der Deutschen Einheit from 1990, Buß- und Bettag
// everywhere until 1994 and in Saxony since).
QList<DatedHoliday> public_holidays(int year, State state);

// The public holiday of `state` on `day`, if there is one.
std::optional<Holiday> public_holiday_on(QDate day, State state);
