// SPDX-License-Identifier: GPL-3.0-or-later
#include "lines.h"

#include <algorithm>

QList<Line> split_lines(QByteArrayView bytes) {
    QList<Line> lines;
    for (qsizetype start = 0, number = 1; start < bytes.size(); ++number) {
        const qsizetype end =
            std::find_if(bytes.begin() + start, bytes.end(), is_line_end) - bytes.begin();
        lines.append({number, bytes.sliced(start, end - start)});
        start = end < bytes.size() ? after_line_end(bytes, end) : end;
    }
    return lines;
}

namespace {

// The length of the white space character that starts `line`, or 0.
qsizetype leading_space(QByteArrayView line) {
    const auto first = uchar(line[0]);
    if (first < 0x80)
        return QChar::isSpace(char32_t(first)) ? 1 : 0;
    const qsizetype length = valid_sequence_length(line, 0);
    return length > 0 && QChar::isSpace(decoded(line.first(length))) ? length : 0;
}

// The length of the white space character that ends `line`, or 0.
qsizetype trailing_space(QByteArrayView line) {
    const auto last = uchar(line[line.size() - 1]);
    if (last < 0x80)
        return QChar::isSpace(char32_t(last)) ? 1 : 0;
    qsizetype lead = line.size() - 1;
    while (lead > 0 && line.size() - lead < 4 && is_utf8_continuation(line[lead]))
        --lead;
    const qsizetype length = line.size() - lead;
    return valid_sequence_length(line, lead) == length && QChar::isSpace(decoded(line.sliced(lead)))
               ? length
               : 0;
}

} // namespace

QByteArrayView line_detail::trimmed_ends(QByteArrayView line) {
    while (!line.isEmpty()) {
        const qsizetype space = leading_space(line);
        if (space == 0)
            break;
        line = line.sliced(space);
    }
    while (!line.isEmpty()) {
        const qsizetype space = trailing_space(line);
        if (space == 0)
            break;
        line.chop(space);
    }
    return line;
}

qsizetype valid_sequence_length(QByteArrayView bytes, qsizetype at) {
    const auto lead = uchar(bytes[at]);
    const qsizetype length = utf8_lead_length(lead);
    if (length <= 1)
        return length;
    if (bytes.size() - at < length)
        return 0;
    // The byte after the lead keeps out overlong forms, surrogates and code
    // points past U+10FFFF.
    const uchar lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const uchar highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    const auto second = uchar(bytes[at + 1]);
    if (second < lowest || second > highest)
        return 0;
    for (qsizetype next = at + 2; next < at + length; ++next)
        if (!is_utf8_continuation(bytes[next]))
            return 0;
    return length;
}
