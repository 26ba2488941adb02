// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/line_format.h"

#include <QByteArrayView>
#include <QtEndian>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// One line read from its start: where it ends, how many "|" it holds and
// whether it is valid UTF-8.
struct LineScan {
    qsizetype start = 0;
    // The line's first CR or LF, or where the bytes scanned end.
    qsizetype end = 0;
    qsizetype separators = 0;
    // False when the line holds a byte that starts no valid UTF-8 sequence
    // (a stray continuation, an overlong form, a surrogate, a code point past
    // U+10FFFF, a sequence cut off); `end` and `separators` then mean nothing.
    bool valid_utf8 = true;
};

// One bit for each of 64 bytes in a row, the first byte's lowest.
struct ByteMarks {
    // CR and LF.
    quint64 ends = 0;
    quint64 separators = 0;
    // 0x80 and above: the bytes of UTF-8 sequences longer than one byte.
    quint64 high = 0;
};

inline constexpr qsizetype MARKED_BYTES = 64;

// Eight bytes a step, on any processor.
inline ByteMarks mark_words(const char* data) {
    constexpr quint64 EVERY_BYTE = 0x0101010101010101;
    constexpr quint64 LOW_BITS = 0x7F7F7F7F7F7F7F7F;
    // The top bit of each byte of `word` that is `byte`, and no other bit.
    const auto equal_to = [](quint64 word, char byte) {
        const quint64 differences = word ^ (EVERY_BYTE * uchar(byte));
        return ~(((differences & LOW_BITS) + LOW_BITS) | differences | LOW_BITS);
    };
    // The eight top bits of a word as its lowest eight.
    const auto gathered = [](quint64 top_bits) {
        return ((top_bits >> 7) * 0x0102040810204080) >> 56;
    };
    ByteMarks marks;
    for (int step = 0; step < 8; ++step) {
        const auto word = qFromLittleEndian<quint64>(data + 8 * step);
        const int shift = 8 * step;
        marks.ends |= gathered(equal_to(word, '\n') | equal_to(word, '\r')) << shift;
        marks.separators |= gathered(equal_to(word, FIELD_SEPARATOR)) << shift;
        marks.high |= gathered(word & ~LOW_BITS) << shift;
    }
    return marks;
}

#ifdef __SSE2__
inline __m128i sixteen_bytes(const char* data, int step) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * step));
}

// A bit for each CR or LF of sixteen bytes.
inline unsigned line_ends_of(__m128i chunk) {
    return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')),
                                                   _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')))));
}

// Sixteen of the 64 bytes, `step` of four, into their place in `marks`.
inline void mark_sixteen(const char* data, int step, ByteMarks& marks) {
    const __m128i chunk = sixteen_bytes(data, step);
    const auto separators =
        unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(FIELD_SEPARATOR))));
    marks.ends |= quint64(line_ends_of(chunk)) << (16 * step);
    marks.separators |= quint64(separators) << (16 * step);
    marks.high |= quint64(unsigned(_mm_movemask_epi8(chunk))) << (16 * step);
}

// Every amd64 processor has SSE2: sixteen bytes a step, the four steps
// written out, as g++ kept them a loop that cost a tenth of a scan.
inline ByteMarks mark_bytes(const char* data) {
    ByteMarks marks;
    mark_sixteen(data, 0, marks);
    mark_sixteen(data, 1, marks);
    mark_sixteen(data, 2, marks);
    mark_sixteen(data, 3, marks);
    return marks;
}

// The line ends alone of 64 bytes, for a reading that only passes lines
// over; written out as mark_bytes is.
inline quint64 mark_line_ends(const char* data) {
    const auto at = [data](int step) {
        return quint64(line_ends_of(sixteen_bytes(data, step))) << (16 * step);
    };
    return at(0) | at(1) | at(2) | at(3);
}
#else
inline ByteMarks mark_bytes(const char* data) {
    return mark_words(data);
}

inline quint64 mark_line_ends(const char* data) {
    return mark_words(data).ends;
}
#endif

// The marks of the `count` bytes at `data`, fewer than MARKED_BYTES. Marked
// a word at a time everywhere, so every reading of a short log or of a log's
// last bytes tests the way other processors mark them all.
ByteMarks mark_last_bytes(const char* data, qsizetype count);

// Where the first byte marked in `high`, one bit for each byte from `pos`,
// leads no valid UTF-8 sequence, or -1. `checked` is where the last
// sequence checked ended, so that its continuation bytes are not taken for
// leads; it moves on past each sequence checked.
inline qsizetype first_invalid_sequence(QByteArrayView bytes, qsizetype pos, quint64 high,
                                        qsizetype& checked) {
    for (; high != 0; high &= high - 1) {
        const qsizetype at = pos + std::countr_zero(high);
        if (at < checked)
            continue;
        // Two bytes, as most letters past ASCII that a log holds, are
        // checked here at once.
        const auto lead = uchar(bytes[at]);
        if (lead >= 0xC2 && lead <= 0xDF && at + 1 < bytes.size() &&
            is_utf8_continuation(bytes[at + 1])) {
            checked = at + 2;
            continue;
        }
        const qsizetype length = valid_sequence_length(bytes, at);
        if (length == 0)
            return at;
        checked = at + length;
    }
    return -1;
}

// How many bits are set: the build's target has no instruction for it, so
// std::popcount would be a call into the compiler's library.
constexpr int set_bits(quint64 bits) {
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return int((bits * 0x0101010101010101) >> 56);
}

// Calls `on_line(const LineScan&)` for each line from `begin`, which starts
// one, up to `end`, which starts one too or is the end of the bytes, while
// it returns true; a line not valid UTF-8 is the last. Lines end at LF,
// CR LF or a lone CR. Each byte is read once, into marks of 64 bytes at a
// time, and a line costs about as much as its breaks and its letters past
// ASCII.
template <typename OnLine>
void scan_lines(QByteArrayView bytes, qsizetype begin, qsizetype end, OnLine&& on_line) {
    LineScan line{begin, begin, 0, true};
    qsizetype checked = begin;
    // Past the LF of a CR LF, which ends no line of its own.
    qsizetype next_start = begin;
    for (qsizetype pos = begin; pos < end; pos += MARKED_BYTES) {
        const ByteMarks marked = end - pos >= MARKED_BYTES
                                     ? mark_bytes(bytes.data() + pos)
                                     : mark_last_bytes(bytes.data() + pos, end - pos);
        const qsizetype invalid =
            marked.high ? first_invalid_sequence(bytes, pos, marked.high, checked) : -1;
        quint64 separators = marked.separators;
        for (quint64 ends = marked.ends; ends != 0; ends &= ends - 1) {
            const int bit = std::countr_zero(ends);
            const qsizetype at = pos + bit;
            if (at < next_start)
                continue;
            if (invalid >= 0 && invalid < at)
                break;
            const quint64 before = (quint64(1) << bit) - 1;
            line.end = at;
            line.separators += set_bits(separators & before);
            separators &= ~before;
            if (!on_line(line))
                return;
            next_start = after_line_end(bytes, at);
            line = LineScan{next_start, next_start, 0, true};
        }
        if (invalid >= 0) {
            line.valid_utf8 = false;
            on_line(line);
            return;
        }
        line.separators += set_bits(separators);
    }
    if (line.start < end) {
        line.end = end;
        on_line(line);
    }
}
