// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/holidays.h"

#include <QString>

namespace wording {

// "Ostermontag", "Buß- und Bettag", ...
QString holiday_name(Holiday holiday);
// "Bayern", "Mecklenburg-Vorpommern", ...
QString state_name(State state);

} // namespace wording
