// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the log reader and checks what it promises: every
// row is a trimmed, valid UTF-8 line of seven fields inside the input; the
// rows survive a save and a second read unchanged; the input read in two
// parts gives what it gives read whole; and the newest lines, read on their
// own for the window, are rows the whole reading ends with.
//
// With --repeat_to=BYTES each input is read repeated to about that size. Work
// that grows faster than the log shows only at megabytes, and the run's
// time-out then reports it, while the inputs stay small and quick to mutate.
#include "tasklog/line_format.h"
#include "tasklog/task_table_model.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QByteArrayView REPEAT_FLAG("--repeat_to=");
qsizetype repeat_to = 0;

void require(bool condition, const char* promise) {
    if (condition)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// Decodes strictly and keeps a byte-order mark as a character.
std::optional<QString> strictly_decoded(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void check_row(QByteArrayView input, const LineSpan& span) {
    require(span.length > 0 && qsizetype(span.offset) + span.length <= input.size(),
            "row lies inside the input");
    const QByteArrayView line = input.sliced(span.offset, span.length);
    require(!line.contains('\n') && !line.contains('\r'), "row holds no line break");
    require(line.count(FIELD_SEPARATOR) == TaskEntry::FIELD_COUNT - 1, "row has seven fields");
    const std::optional<QString> text = strictly_decoded(line);
    require(text.has_value(), "row is valid UTF-8");
    require(!text->front().isSpace() && !text->back().isSpace(), "row is trimmed");
}

// Past an invalid line the whole reading has no rows to compare with.
void check_newest_lines(QByteArrayView input, const ParsedLog& log, qsizetype wanted) {
    const qsizetype start = newest_lines_start(input, wanted);
    require((start == 0) == (input.size() <= wanted), "newest lines know a short log");
    const QByteArrayView newest = input.sliced(start);
    require(start == 0 || newest.size() <= wanted, "newest lines are within the bytes wanted");
    if (log.invalid_line || start == 0)
        return;
    const ParsedLog parsed = parse_log(newest);
    const qsizetype first = log.rows.size() - parsed.rows.size();
    require(first >= 0, "no more newest rows than rows");
    for (qsizetype row = 0; row < parsed.rows.size(); ++row) {
        const LineSpan& own = parsed.rows.at(row);
        const LineSpan& whole = log.rows.at(first + row);
        require(newest.sliced(own.offset, own.length) == input.sliced(whole.offset, whole.length),
                "newest rows are the last rows");
    }
}

QByteArray log_bytes(const uint8_t* data, size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (repeat_to == 0 || input.isEmpty())
        return input;
    return input.repeated(std::max<qsizetype>(repeat_to / input.size(), 1));
}

} // namespace

// libFuzzer leaves flags that start with "--" to the target.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int index = 1; index < *argc; ++index) {
        const QByteArrayView argument((*argv)[index]);
        if (argument.startsWith(REPEAT_FLAG))
            repeat_to = argument.sliced(REPEAT_FLAG.size()).toLongLong();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = log_bytes(data, size);
    const ParsedLog log = parse_log(input);
    for (const LineSpan& span : log.rows)
        check_row(input, span);
    require(log.running_row >= -1 && log.running_row < log.rows.size(), "running row exists");
    if (log.running_row >= 0) {
        const LineSpan& running = log.rows.at(log.running_row);
        require(line_field(input.sliced(running.offset, running.length),
                           TaskEntry::FIELD_COUNT - 1) == QByteArrayView(STATUS_RUNNING),
                "running row says Running");
    }
    require(log.invalid_line.has_value() == !strictly_decoded(input), "invalid input is reported");
    // The first byte picks where a second part starts, so mutation moves it.
    const qsizetype split = input.isEmpty() ? 0 : uchar(input[0]) * input.size() / 256;
    const ParsedLog in_parts = parse_log_split(input, split);
    require(in_parts.rows == log.rows && in_parts.running_row == log.running_row &&
                in_parts.skipped_lines == log.skipped_lines &&
                in_parts.invalid_line == log.invalid_line && in_parts.lines == log.lines &&
                in_parts.rows_fill_bytes == log.rows_fill_bytes,
            "a log read in two parts reads the same");
    check_newest_lines(input, log, split);

    TaskTableModel table;
    table.replace_lines(PageBuffer(input), log);
    const QByteArray saved = table.log_bytes().toByteArray();
    const ParsedLog reread = parse_log(saved);
    require(reread.rows.size() == log.rows.size() && reread.skipped_lines == 0 &&
                !reread.invalid_line && reread.running_row == log.running_row,
            "saved rows read back whole");
    TaskTableModel reloaded;
    reloaded.replace_lines(PageBuffer(saved), reread);
    for (int row = 0; row < reloaded.rowCount(); ++row) {
        const LineSpan& span = log.rows.at(row);
        require(reloaded.entry(row) == parse_line(input.sliced(span.offset, span.length)),
                "saved row reads back unchanged");
    }
    return 0;
}
