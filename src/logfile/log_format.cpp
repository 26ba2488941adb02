#include "log_format.h"

#include <algorithm>

namespace {

// Lines are validated in blocks of about this size: one check per block keeps
// it fast, and only a block that fails is checked again line by line.
constexpr qsizetype CHECK_BLOCK_BYTES = 64 * 1024;

bool is_line_end(char c) {
    return c == '\n' || c == '\r';
}

// Position just after the line break of the line that contains `pos`.
qsizetype next_line_start(QByteArrayView bytes, qsizetype pos) {
    const auto end = std::find_if(bytes.begin() + pos, bytes.end(), is_line_end);
    qsizetype next = end - bytes.begin();
    if (next < bytes.size() && bytes[next] == '\r' && next + 1 < bytes.size() &&
        bytes[next + 1] == '\n')
        ++next;
    return std::min(next + 1, bytes.size());
}

bool is_continuation(uchar byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of a valid UTF-8 sequence.
char32_t decode(QByteArrayView sequence) {
    const auto lead = uchar(sequence[0]);
    const qsizetype length = sequence.size();
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i)
        code = (code << 6) | (uchar(sequence[i]) & 0x3F);
    return code;
}

qsizetype sequence_length(uchar lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    return lead >= 0xE0 ? 3 : 2;
}

QByteArrayView trimmed(QByteArrayView line) {
    while (!line.isEmpty()) {
        const qsizetype length = std::min(sequence_length(uchar(line[0])), line.size());
        if (!QChar::isSpace(decode(line.first(length))))
            break;
        line = line.sliced(length);
    }
    while (!line.isEmpty()) {
        qsizetype lead = line.size() - 1;
        while (lead > 0 && is_continuation(uchar(line[lead])))
            --lead;
        if (!QChar::isSpace(decode(line.sliced(lead))))
            break;
        line = line.first(lead);
    }
    return line;
}

void index_line(QByteArrayView bytes, qsizetype start, qsizetype next, ParsedLog& log) {
    qsizetype end = next;
    while (end > start && is_line_end(bytes[end - 1]))
        --end;
    const QByteArrayView line = trimmed(bytes.sliced(start, end - start));
    if (line.isEmpty())
        return;
    if (line.count(FIELD_SEPARATOR) != TaskEntry::FIELD_COUNT - 1) {
        ++log.skipped_lines;
        return;
    }
    if (line_field(line, TaskEntry::FIELD_COUNT - 1) == QByteArrayView(STATUS_RUNNING))
        log.running_row = log.rows.size();
    log.rows.append({line.data() - bytes.data(), line.size()});
}

} // namespace

ParsedLog parse_log(QByteArrayView bytes) {
    ParsedLog log;
    qsizetype line_number = 0;
    qsizetype block_start = 0;
    while (block_start < bytes.size()) {
        const qsizetype block_end =
            next_line_start(bytes, std::min(block_start + CHECK_BLOCK_BYTES, bytes.size() - 1));
        const bool block_valid = bytes.sliced(block_start, block_end - block_start).isValidUtf8();
        for (qsizetype start = block_start; start < block_end;) {
            const qsizetype next = next_line_start(bytes, start);
            ++line_number;
            if (!block_valid && !bytes.sliced(start, next - start).isValidUtf8()) {
                log.invalid_line = line_number;
                return log;
            }
            index_line(bytes, start, next, log);
            start = next;
        }
        block_start = block_end;
    }
    return log;
}

QByteArray format_line(const TaskEntry& entry) {
    QByteArray line;
    for (int field = 0; field < TaskEntry::FIELD_COUNT; ++field) {
        if (field > 0)
            line += FIELD_SEPARATOR;
        line += entry[field].toUtf8();
    }
    return line;
}

QByteArrayView line_field(QByteArrayView line, int field) {
    qsizetype start = 0;
    for (int skipped = 0; skipped < field; ++skipped)
        start = line.indexOf(FIELD_SEPARATOR, start) + 1;
    const qsizetype end = line.indexOf(FIELD_SEPARATOR, start);
    return line.sliced(start, (end < 0 ? line.size() : end) - start);
}

TaskEntry parse_line(QByteArrayView line) {
    TaskEntry entry;
    for (int field = 0; field < TaskEntry::FIELD_COUNT; ++field)
        entry[field] = QString::fromUtf8(line_field(line, field));
    return entry;
}
