// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/worktime.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

struct GivenOptions;

// What --arbeitszeit counts by: the contract's targets, the state, the
// patterns of breaks, leave and sickness, and the balance carried in.
struct WorkTimeRequest {
    WorkRules rules;
    qint64 carried_balance_seconds = 0;
    bool balance_carried = false;
};

// "8:00", "12:30", "-3:15": hours and two digits of minutes; nothing for
// anything else. A carried balance may be negative, a target may not.
std::optional<qint64> parse_work_clock(QByteArrayView text);

// The longest target a day can have.
inline constexpr qint64 LONGEST_TARGET_SECONDS = 24 * SECONDS_PER_HOUR;

// Reads soll (also "soll TAG = DAUER" in the settings, --soll TAG=DAUER on
// the command line), bundesland, pause, urlaub, krank and saldo-vortrag into
// `request`; why not, in the words the user reads.
std::optional<QString> read_work_time_options(const GivenOptions& given, WorkTimeRequest& request);
