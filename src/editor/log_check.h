// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// What is wrong with a line of an edited log: the first fault found in it.
struct LineProblem {
    enum class Kind {
        NotUtf8,
        // `fields` fields instead of seven.
        FieldCount,
        // More than seven fields, the extra "|" standing in the text.
        BarInText,
        // The line and the next one are one entry split by a line break.
        BreakInText,
        Date,
        Start,
        End,
        // Neither a total as H:MM:SS nor empty.
        Total,
        EmptyText,
        // Neither "Running" nor "Stopped".
        Status,
        // A running entry with an end or a total.
        RunningWithEnd,
        // A total typed by hand that start and end contradict: `given` and
        // `derived`, which they give.
        TotalContradicts,
        // The same where the end is before the start, and the total does not
        // cross midnight as an end on the next day would.
        EndBeforeStart,
        // Another running entry, in line `other_line`.
        SecondRunning,
    };
    qsizetype line = 0;
    Kind kind = Kind::FieldCount;
    qsizetype fields = 0;
    QString given;
    QString derived;
    qsizetype other_line = 0;
    friend bool operator==(const LineProblem&, const LineProblem&) = default;
};

// A total that start and end gave, in place of the one in line `line`.
struct DerivedTotal {
    qsizetype line = 0;
    QString total;
    friend bool operator==(const DerivedTotal&, const DerivedTotal&) = default;
};

struct CheckedLog {
    // Every entry as before; only blank lines, spaces or line ends differ.
    bool unchanged = false;
    QList<LineProblem> problems;
    // Without problems: the log to write, one entry per line, its totals
    // derived where start or end changed.
    QByteArray bytes;
    QList<DerivedTotal> derived;
    // Entries changed, deleted and new. A changed entry kept its date and its
    // start or its end; any other is deleted and new.
    qsizetype changed = 0;
    qsizetype deleted = 0;
    qsizetype added = 0;
};

// Checks every line of `edited`, the log a person edited from `original`. A
// total is derived where start or end changed and the total is empty or as
// before, by the window's rule: an end earlier than the start is on the next
// day. A total typed by hand must be that, or that and whole days.
CheckedLog check_edited_log(QByteArrayView original, QByteArrayView edited);
