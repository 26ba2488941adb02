// SPDX-License-Identifier: GPL-3.0-or-later
// The log a checked edit becomes, written in the edit's own memory.
#include "log_check.h"

#include "editor/edited_lines.h"
#include "tasklog/line_format.h"

#include <algorithm>
#include <cstring>

using namespace edited_lines;

namespace {

// A row written otherwise than it stands: its total, and stopped.
struct Rewrite {
    qsizetype line = 0;
    QByteArray total;
    bool stopped = false;
};

QList<Rewrite> rewrites_of(const CheckedLog& checked) {
    QList<Rewrite> rewrites;
    for (const DerivedTotal& total : checked.derived)
        rewrites.append({total.line, total.total.toLatin1(), false});
    for (const EndedRunning& ended : checked.ended)
        rewrites.append({ended.line, ended.total.toLatin1(), true});
    std::sort(rewrites.begin(), rewrites.end(),
              [](const Rewrite& one, const Rewrite& other) { return one.line < other.line; });
    return rewrites;
}

QByteArray rewritten(QByteArrayView text, const Rewrite& rewrite) {
    Fields fields = fields_of(text);
    fields[TOTAL_FIELD] = rewrite.total;
    if (rewrite.stopped)
        fields[STATUS_FIELD] = STATUS_STOPPED;
    QByteArray line;
    for (const QByteArrayView field : fields) {
        line += field;
        line += FIELD_SEPARATOR;
    }
    line.chop(1);
    return line;
}

// Writes lines into the buffer they are read from, each no earlier than the
// place it is read from allows; what does not fit yet waits, as where a
// total grew, until the lines after it leave room.
class InPlace {
public:
    // The bytes before `from` are written already.
    InPlace(PageBuffer& buffer, qsizetype from)
        : buffer(buffer)
        , written(from) {}

    // `line` and its line feed, in the bytes before `free_to`.
    void put(QByteArrayView line, qsizetype free_to) {
        if (waiting.isEmpty() && written + line.size() + 1 <= free_to) {
            if (line.data() != buffer.data() + written)
                std::memmove(buffer.data() + written, line.data(), std::size_t(line.size()));
            written += line.size();
            buffer.data()[written++] = LINE_BREAK[0];
            return;
        }
        waiting += line;
        waiting += LINE_BREAK[0];
        const qsizetype room = std::min(waiting.size(), free_to - written);
        std::memcpy(buffer.data() + written, waiting.constData(), std::size_t(room));
        written += room;
        waiting.remove(0, room);
    }

    // The bytes from `rest` on are written as they stand, after what waits.
    void finish(qsizetype rest) {
        const qsizetype rest_size = buffer.size() - rest;
        const qsizetype end = written + waiting.size() + rest_size;
        if (end > buffer.size())
            buffer.resize(end);
        char* data = buffer.data();
        if (written + waiting.size() != rest)
            std::memmove(data + written + waiting.size(), data + rest, std::size_t(rest_size));
        if (!waiting.isEmpty())
            std::memcpy(data + written, waiting.constData(), std::size_t(waiting.size()));
        buffer.truncate(end);
    }

private:
    PageBuffer& buffer;
    qsizetype written = 0;
    QByteArray waiting;
};

} // namespace

void write_checked_log(const CheckedLog& checked, PageBuffer& edited) {
    const QList<Rewrite> rewrites = rewrites_of(checked);
    auto rewrite = rewrites.begin();
    InPlace out(edited, checked.unwritten_from);
    // A line is written once the next has been found, so that its break is
    // read before anything is written over it.
    std::optional<QByteArray> held;
    QByteArrayView last;
    const auto put_last = [&](qsizetype free_to) {
        if (!last.isNull())
            out.put(held ? QByteArrayView(*held) : last, free_to);
    };
    for_each_line(edited.view(), checked.unwritten_from, checked.unwritten_to,
                  checked.unwritten_line,
                  [&](const RawLine& line) {
                      put_last(line.start);
                      last = row_text(raw_bytes(edited.view(), line));
                      held.reset();
                      while (rewrite != rewrites.end() && rewrite->line < line.number)
                          ++rewrite;
                      if (last.isEmpty())
                          last = QByteArrayView();
                      else if (rewrite != rewrites.end() && rewrite->line == line.number)
                          held = rewritten(last, *rewrite);
                  });
    put_last(checked.unwritten_to);
    out.finish(checked.unwritten_to);
}
