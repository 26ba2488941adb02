// SPDX-License-Identifier: GPL-3.0-or-later
#include "holiday_names.h"

namespace wording {

QString holiday_name(Holiday holiday) {
    switch (holiday) {
    case Holiday::Neujahr:
        return QStringLiteral("Neujahr");
    case Holiday::HeiligeDreiKoenige:
        return QStringLiteral("Heilige Drei Könige");
    case Holiday::Frauentag:
        return QStringLiteral("Internationaler Frauentag");
    case Holiday::Karfreitag:
        return QStringLiteral("Karfreitag");
    case Holiday::Ostersonntag:
        return QStringLiteral("Ostersonntag");
    case Holiday::Ostermontag:
        return QStringLiteral("Ostermontag");
    case Holiday::ErsterMai:
        return QStringLiteral("Tag der Arbeit");
    case Holiday::TagDerBefreiung:
        return QStringLiteral("Tag der Befreiung");
    case Holiday::ChristiHimmelfahrt:
        return QStringLiteral("Christi Himmelfahrt");
    case Holiday::Pfingstsonntag:
        return QStringLiteral("Pfingstsonntag");
    case Holiday::Pfingstmontag:
        return QStringLiteral("Pfingstmontag");
    case Holiday::Fronleichnam:
        return QStringLiteral("Fronleichnam");
    case Holiday::MariaeHimmelfahrt:
        return QStringLiteral("Mariä Himmelfahrt");
    case Holiday::Weltkindertag:
        return QStringLiteral("Weltkindertag");
    case Holiday::TagDerDeutschenEinheit:
        return QStringLiteral("Tag der Deutschen Einheit");
    case Holiday::Reformationstag:
        return QStringLiteral("Reformationstag");
    case Holiday::Allerheiligen:
        return QStringLiteral("Allerheiligen");
    case Holiday::BussUndBettag:
        return QStringLiteral("Buß- und Bettag");
    case Holiday::ErsterWeihnachtstag:
        return QStringLiteral("1. Weihnachtstag");
    case Holiday::ZweiterWeihnachtstag:
        return QStringLiteral("2. Weihnachtstag");
    }
    return {};
}

QString state_name(State state) {
    switch (state) {
    case State::BW:
        return QStringLiteral("Baden-Württemberg");
    case State::BY:
        return QStringLiteral("Bayern");
    case State::BE:
        return QStringLiteral("Berlin");
    case State::BB:
        return QStringLiteral("Brandenburg");
    case State::HB:
        return QStringLiteral("Bremen");
    case State::HH:
        return QStringLiteral("Hamburg");
    case State::HE:
        return QStringLiteral("Hessen");
    case State::MV:
        return QStringLiteral("Mecklenburg-Vorpommern");
    case State::NI:
        return QStringLiteral("Niedersachsen");
    case State::NW:
        return QStringLiteral("Nordrhein-Westfalen");
    case State::RP:
        return QStringLiteral("Rheinland-Pfalz");
    case State::SL:
        return QStringLiteral("Saarland");
    case State::SN:
        return QStringLiteral("Sachsen");
    case State::ST:
        return QStringLiteral("Sachsen-Anhalt");
    case State::SH:
        return QStringLiteral("Schleswig-Holstein");
    case State::TH:
        return QStringLiteral("Thüringen");
    }
    return {};
}

} // namespace wording
