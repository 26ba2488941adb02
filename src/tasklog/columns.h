// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>
#include <array>

struct ColumnSpec {
    const char* heading;
    Qt::Alignment alignment;
};

// One column per TaskEntry field, in field order.
inline constexpr std::array<ColumnSpec, 7> COLUMNS{{
    {"Datum", Qt::AlignCenter},
    {"Start Uhrzeit", Qt::AlignCenter},
    {"Ende Uhrzeit", Qt::AlignCenter},
    {"Zeit gesamt", Qt::AlignCenter},
    {"Text", Qt::AlignLeft | Qt::AlignVCenter},
    {"Bild", Qt::AlignCenter},
    {"Status", Qt::AlignCenter},
}};
