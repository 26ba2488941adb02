// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_scan.h"

#include <cstring>

ByteMarks mark_last_bytes(const char* data, qsizetype count) {
    // Padded with bytes that mark nothing.
    char last[MARKED_BYTES] = {};
    std::memcpy(last, data, std::size_t(count));
    return mark_words(last);
}
