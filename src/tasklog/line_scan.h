// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

// One line read from its start: where it ends, how many "|" it holds and
// whether it is valid UTF-8, all from one pass over its bytes.
struct LineScan {
    // The line's first CR or LF, or the end of the bytes.
    qsizetype end = 0;
    qsizetype separators = 0;
    // False when the line holds a byte that starts no valid UTF-8 sequence
    // (a stray continuation, an overlong form, a surrogate, a code point past
    // U+10FFFF, a sequence cut off); `end` and `separators` then mean nothing.
    bool valid_utf8 = true;
};

LineScan scan_line(QByteArrayView bytes, qsizetype start);
