// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_scan.h"

#include <cstring>

ByteMarks mark_last_bytes(const char* data, qsizetype count) {
    // Padded with bytes that mark nothing.
    char last[MARKED_BYTES] = {};
    std::memcpy(last, data, std::size_t(count));
    return mark_words(last);
}

qsizetype sequence_length_at(QByteArrayView bytes, qsizetype at) {
    const auto lead = uchar(bytes[at]);
    qsizetype length = 0;
    // The byte after the lead keeps out overlong forms, surrogates and code
    // points past U+10FFFF.
    uchar lowest = 0x80;
    uchar highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() - at < length)
        return 0;
    const auto second = uchar(bytes[at + 1]);
    if (second < lowest || second > highest)
        return 0;
    for (qsizetype next = at + 2; next < at + length; ++next)
        if (!is_utf8_continuation(bytes[next]))
            return 0;
    return length;
}
