// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Lets the next `bytes` that the heap hands out on this thread come in huge
// pages, where they fill at least half of one. QHeaderView keeps an array of
// 8 bytes for every row of its table, which it fills at once; in ordinary
// pages a million rows cost a few thousand page faults. Afterwards large
// blocks come from the heap itself and stay with the process when freed, so
// only call this for long tables.
void give_heap_huge_pages(std::size_t bytes);
