// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a line is most of the time of opening a log, so every byte is read
// once: its end, its separators and its UTF-8 come from the same pass, and
// only the few bytes of 0x80 and above are looked at one by one.
#include "line_scan.h"

#include "tasklog/line_format.h"

#include <QtEndian>
#include <array>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr quint64 EVERY_BYTE = 0x0101010101010101;
constexpr quint64 LOW_BITS = 0x7F7F7F7F7F7F7F7F;
constexpr quint64 HIGH_BITS = ~LOW_BITS;

// The length of the valid UTF-8 sequence that the byte at `at`, 0x80 or
// above, leads; 0 when it leads none.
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

// Checks each sequence led by a byte that `marks` marks, one bit every
// BITS_PER_BYTE for the bytes from `pos`. A sequence may reach into the next
// word; `checked` is where the last one checked ended, so its continuation
// bytes are not taken for leads there.
template <int BITS_PER_BYTE>
bool sequences_valid(QByteArrayView bytes, qsizetype pos, quint64 marks, qsizetype& checked) {
    for (; marks != 0; marks &= marks - 1) {
        const qsizetype at = pos + std::countr_zero(marks) / BITS_PER_BYTE;
        if (at < checked)
            continue;
        const qsizetype length = sequence_length_at(bytes, at);
        if (length == 0)
            return false;
        checked = at + length;
    }
    return true;
}

// The top bit of each byte of `word` that is `byte`, and no other bit.
quint64 bytes_equal_to(quint64 word, char byte) {
    const quint64 differences = word ^ (EVERY_BYTE * uchar(byte));
    return ~(((differences & LOW_BITS) + LOW_BITS) | differences | LOW_BITS);
}

// How many bytes `marks` marks with their top bit. The target has no POPCNT
// instruction, so std::popcount would be a library call; one multiply adds
// the marks up in the top byte.
qsizetype count_marks(quint64 marks) {
    return qsizetype(((marks >> 7) * EVERY_BYTE) >> 56);
}

// Each scan below goes on from `scan.end` while a whole step is left, and
// is done when it found the line's end or a fault.
bool scan_words(QByteArrayView bytes, LineScan& scan, qsizetype& checked) {
    for (; bytes.size() - scan.end >= qsizetype(sizeof(quint64)); scan.end += sizeof(quint64)) {
        const auto word = qFromLittleEndian<quint64>(bytes.data() + scan.end);
        const quint64 ends = bytes_equal_to(word, '\n') | bytes_equal_to(word, '\r');
        // The bytes before the first end, which alone belong to this line.
        const quint64 own = ends ? (ends & (~ends + 1)) - 1 : ~quint64(0);
        const quint64 leads = word & HIGH_BITS & own;
        if (leads != 0 && !sequences_valid<8>(bytes, scan.end, leads, checked)) {
            scan.valid_utf8 = false;
            return true;
        }
        scan.separators += count_marks(bytes_equal_to(word, FIELD_SEPARATOR) & own);
        if (ends) {
            scan.end += std::countr_zero(ends) / 8;
            return true;
        }
    }
    return false;
}

#ifdef __SSE2__
// Sixteen bytes of 0xFF, then sixteen of 0: the sixteen from 16 - n keep the
// first n bytes of a chunk.
constexpr std::array<char, 32> FIRST_BYTES_MASKS = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                    -1, -1, -1, -1, -1, -1, -1, -1};

__m128i first_bytes(__m128i chunk, int count) {
    return _mm_and_si128(chunk, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                    FIRST_BYTES_MASKS.data() + 16 - count)));
}

// Sixteen bytes at a time: every amd64 processor has SSE2. The separators
// are added up as bytes, two sums of eight at a time, since the target has no
// instruction that counts the bits of a mask.
bool scan_chunks(QByteArrayView bytes, LineScan& scan, qsizetype& checked) {
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    const __m128i separator = _mm_set1_epi8(FIELD_SEPARATOR);
    const __m128i one = _mm_set1_epi8(1);
    __m128i separators = _mm_setzero_si128();
    bool done = false;
    for (; bytes.size() - scan.end >= 16; scan.end += 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + scan.end));
        const auto ends = unsigned(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(chunk, line_feed), _mm_cmpeq_epi8(chunk, carriage_return))));
        // Only the bytes before the first end belong to this line.
        const int own = ends ? std::countr_zero(ends) : 16;
        if (ends)
            chunk = first_bytes(chunk, own);
        const auto leads = unsigned(_mm_movemask_epi8(chunk));
        if (leads != 0 && !sequences_valid<1>(bytes, scan.end, leads, checked)) {
            scan.valid_utf8 = false;
            return true;
        }
        const __m128i found = _mm_and_si128(_mm_cmpeq_epi8(chunk, separator), one);
        separators = _mm_add_epi64(separators, _mm_sad_epu8(found, _mm_setzero_si128()));
        if (ends) {
            scan.end += own;
            done = true;
            break;
        }
    }
    scan.separators += quint32(_mm_cvtsi128_si32(separators)) +
                       quint32(_mm_cvtsi128_si32(_mm_unpackhi_epi64(separators, separators)));
    return done;
}
#endif

void scan_bytes(QByteArrayView bytes, LineScan& scan, qsizetype& checked) {
    for (; scan.end < bytes.size(); ++scan.end) {
        const char byte = bytes[scan.end];
        if (byte == '\n' || byte == '\r')
            return;
        scan.separators += byte == FIELD_SEPARATOR;
        if (uchar(byte) >= 0x80 && scan.end >= checked) {
            const qsizetype length = sequence_length_at(bytes, scan.end);
            if (length == 0) {
                scan.valid_utf8 = false;
                return;
            }
            checked = scan.end + length;
        }
    }
}

} // namespace

LineScan scan_line(QByteArrayView bytes, qsizetype start) {
    LineScan scan{start, 0, true};
    qsizetype checked = start;
#ifdef __SSE2__
    if (scan_chunks(bytes, scan, checked))
        return scan;
#endif
    if (!scan_words(bytes, scan, checked))
        scan_bytes(bytes, scan, checked);
    return scan;
}
