// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QList>

// The log's lines, as every program reads them: where a line ends, what
// trimming takes from its ends and how long a UTF-8 sequence in it is.

// The line break the log is written with; a reader takes CR LF and a lone CR
// as well.
inline constexpr char LINE_BREAK[] = "\n";

inline bool is_line_end(char byte) {
    return byte == '\n' || byte == '\r';
}

// Where the next line starts after the break at `end`: a CR LF is one break.
inline qsizetype after_line_end(QByteArrayView bytes, qsizetype end) {
    return bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2
                                                                                  : end + 1;
}

// A line without its break, and its number counted from 1.
struct Line {
    qsizetype number = 0;
    QByteArrayView bytes;
};

// Every line, blank ones included; the last needs no break.
QList<Line> split_lines(QByteArrayView bytes);

// A byte inside a UTF-8 sequence, after its first.
inline bool is_utf8_continuation(char byte) {
    return (uchar(byte) & 0xC0) == 0x80;
}

// The length of the sequence a byte leads by the byte alone: 1 for ASCII, 2
// to 4 for a lead, 0 for a byte that leads none.
constexpr qsizetype utf8_lead_length(uchar lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

// The length of the valid UTF-8 sequence at `at`; 0 where none starts there
// (a stray continuation, an overlong form, a surrogate, a code point past
// U+10FFFF, a sequence cut off).
qsizetype valid_sequence_length(QByteArrayView bytes, qsizetype at);

// The code point of a valid UTF-8 sequence.
inline char32_t decoded(QByteArrayView sequence) {
    const auto lead = uchar(sequence[0]);
    const qsizetype length = sequence.size();
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i)
        code = (code << 6) | (uchar(sequence[i]) & 0x3F);
    return code;
}

namespace line_detail {

// A byte of ASCII that is neither white space nor a control character.
inline bool visible_ascii(char byte) {
    return uchar(byte) > ' ' && uchar(byte) < 0x80;
}

QByteArrayView trimmed_ends(QByteArrayView line);

} // namespace line_detail

// A line without the white space at its ends, as QString::trimmed takes it
// from text (QChar::isSpace): the window's rows, the report's texts and the
// editor's comparison all trim so. A byte that is not UTF-8 is no space.
// Quick for the line of nearly every log, a digit first and a letter last.
inline QByteArrayView trimmed_line(QByteArrayView line) {
    if (!line.isEmpty() && line_detail::visible_ascii(line.front()) &&
        line_detail::visible_ascii(line.back()))
        return line;
    return line_detail::trimmed_ends(line);
}
