// SPDX-License-Identifier: GPL-3.0-or-later
#include "edited_rows.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>

namespace edited_lines {

namespace {

constexpr qsizetype COMPARED_BLOCK = 4096;

// The length of the bytes both start with.
qsizetype common_start(QByteArrayView one, QByteArrayView other) {
    const qsizetype length = std::min(one.size(), other.size());
    qsizetype at = 0;
    while (at + COMPARED_BLOCK <= length &&
           std::memcmp(one.data() + at, other.data() + at, COMPARED_BLOCK) == 0)
        at += COMPARED_BLOCK;
    while (at < length && one[at] == other[at])
        ++at;
    return at;
}

// The length of the bytes both end with, no more than `most`.
qsizetype common_end(QByteArrayView one, QByteArrayView other, qsizetype most) {
    const char* one_end = one.data() + one.size();
    const char* other_end = other.data() + other.size();
    qsizetype length = 0;
    while (length + COMPARED_BLOCK <= most &&
           std::memcmp(one_end - length - COMPARED_BLOCK, other_end - length - COMPARED_BLOCK,
                       COMPARED_BLOCK) == 0)
        length += COMPARED_BLOCK;
    while (length < most && one_end[-length - 1] == other_end[-length - 1])
        ++length;
    return length;
}

// What an edit must change to change the log: the lines that are not blank,
// without the spaces at their ends, which the window drops as well.
QList<QByteArrayView> content_lines(QByteArrayView bytes) {
    QList<QByteArrayView> content;
    for (const Line& line : split_lines(bytes))
        if (!trimmed_line(line.bytes).isEmpty())
            content.append(trimmed_line(line.bytes));
    return content;
}

using Key = QByteArray (*)(const Row&);

QByteArray whole_line(const Row& row) {
    return QByteArray::fromRawData(row.text.data(), row.text.size());
}

// The text from the start of field `from` to the end of field `to`.
QByteArray field_span(const Row& row, int from, int to) {
    const Fields fields = fields_of(row.text);
    const char* start = fields[from].data();
    return QByteArray::fromRawData(start, fields[to].data() + fields[to].size() - start);
}

QByteArray date_and_start(const Row& row) {
    return row.entry ? field_span(row, DATE_FIELD, START_FIELD) : QByteArray();
}

QByteArray date_and_end(const Row& row) {
    if (!row.entry)
        return {};
    const Fields fields = fields_of(row.text);
    return fields[END_FIELD].isEmpty()
               ? QByteArray()
               : fields[DATE_FIELD].toByteArray() + FIELD_SEPARATOR + fields[END_FIELD].toByteArray();
}

QByteArray start_and_end(const Row& row) {
    return row.entry ? field_span(row, START_FIELD, END_FIELD) : QByteArray();
}

// Pairs each row of `after` not yet paired with the first unused row of
// `before` of the same key; -1 stands for none.
void pair_by(Key key, const QList<Row>& before, const QList<Row>& after,
             QList<qsizetype>& paired, QList<bool>& used) {
    QHash<QByteArray, QList<qsizetype>> unused;
    for (qsizetype at = 0; at < before.size(); ++at) {
        const QByteArray found = key(before[at]);
        if (!used[at] && !found.isEmpty())
            unused[found].append(at);
    }
    for (qsizetype at = 0; at < after.size(); ++at) {
        if (paired[at] >= 0)
            continue;
        const auto found = unused.find(key(after[at]));
        if (found == unused.end() || found->isEmpty())
            continue;
        paired[at] = found->takeFirst();
        used[paired[at]] = true;
    }
}

} // namespace

// Line feeds alone mark the ends of what is the same: a CR there may be the
// first half of a CR LF on one side only.
Alignment aligned(QByteArrayView original, QByteArrayView edited) {
    const qsizetype same_start = common_start(original, edited);
    const qsizetype feed = edited.first(same_start).lastIndexOf('\n');
    Alignment alignment;
    alignment.prefix = feed + 1;
    const qsizetype most = std::min(original.size(), edited.size()) - alignment.prefix;
    const qsizetype tail = edited.size() - common_end(original, edited, most);
    const qsizetype tail_feed = edited.indexOf('\n', tail);
    alignment.edited_suffix = tail_feed < 0 ? edited.size() : tail_feed + 1;
    alignment.original_suffix = alignment.edited_suffix + original.size() - edited.size();
    return alignment;
}

// The lines around the middles are the same on both sides.
bool same_content(QByteArrayView original, QByteArrayView edited, const Alignment& at) {
    return content_lines(original.sliced(at.prefix, at.original_suffix - at.prefix)) ==
           content_lines(edited.sliced(at.prefix, at.edited_suffix - at.prefix));
}

QList<qsizetype> pair_rows(const QList<Row>& before, const QList<Row>& after) {
    QList<qsizetype> paired(after.size(), -1);
    QList<bool> used(before.size(), false);
    for (const Key key :
         std::array<Key, 4>{whole_line, date_and_start, date_and_end, start_and_end})
        pair_by(key, before, after, paired, used);
    return paired;
}

} // namespace edited_lines
