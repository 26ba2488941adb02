// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>
#include <array>

// How each TaskEntry field lines up in its cell, in field order: the text
// from the left, every value of fixed form centred.
inline constexpr std::array<Qt::Alignment, 7> COLUMN_ALIGNMENTS{{
    Qt::AlignCenter,
    Qt::AlignCenter,
    Qt::AlignCenter,
    Qt::AlignCenter,
    Qt::AlignLeft | Qt::AlignVCenter,
    Qt::AlignCenter,
    Qt::AlignCenter,
}};
