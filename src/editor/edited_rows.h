// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of an edited log and of the log it came from: where the two are
// the same byte for byte, and which row of the one each of the other came
// from.

#include "editor/edited_lines.h"

#include <QByteArrayView>
#include <QList>

namespace edited_lines {

// A line that is not blank: its text, and whether it is an entry.
struct Row {
    qsizetype number = 0;
    QByteArrayView text;
    bool entry = false;
    // A running entry with an end typed in, stopped there.
    bool ended = false;
};

// Where the edit and the log it came from are the same, byte for byte:
// [0, prefix) in both, and from the suffixes to their ends. Each starts a
// line in both.
struct Alignment {
    qsizetype prefix = 0;
    qsizetype edited_suffix = 0;
    qsizetype original_suffix = 0;
};

// Found a block at a time from both ends, each drawn back to a line start.
Alignment aligned(QByteArrayView original, QByteArrayView edited);
// The lines between the two ends hold the same text, in order.
bool same_content(QByteArrayView original, QByteArrayView edited, const Alignment& at);
// For each edited row, the row of the log it came from, or -1 for a new one:
// the same line first, then the same date and start, date and end, or start
// and end.
QList<qsizetype> pair_rows(const QList<Row>& before, const QList<Row>& after);

} // namespace edited_lines
