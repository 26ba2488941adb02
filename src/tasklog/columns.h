// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>
#include <array>

struct ColumnSpec {
    const char* heading;
    int width;
    Qt::Alignment alignment;
    // The widest value the program itself writes into the column.
    const char* widest_value;
};

// One column per TaskEntry field, in field order.
inline constexpr std::array<ColumnSpec, 7> COLUMNS{{
    {"Datum", 100, Qt::AlignCenter, "0000-00-00"},
    {"Start Uhrzeit", 100, Qt::AlignCenter, "00:00:00"},
    {"Ende Uhrzeit", 100, Qt::AlignCenter, "00:00:00"},
    {"Zeit gesamt", 100, Qt::AlignCenter, "-000:00:00"},
    {"Text", 350, Qt::AlignLeft | Qt::AlignVCenter, ""},
    {"Bild", 120, Qt::AlignCenter, "No Image"},
    {"Status", 50, Qt::AlignCenter, "Stopped"},
}};
