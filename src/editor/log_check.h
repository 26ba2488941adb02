// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/date_reading.h"
#include "tasklog/page_buffer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// What is wrong with a line of an edited log: the first fault found in it.
struct LineProblem {
    enum class Kind {
        NotUtf8,
        // `fields` fields, fewer than seven.
        FieldCount,
        // `fields` fields, more than seven, as a "|" typed twice leaves.
        ExtraFields,
        // More than seven fields, the extra "|" standing in the text: the
        // fields around it fit their places.
        BarInText,
        // The line and the next one are one entry split by a line break.
        BreakInText,
        Date,
        // A date of the right form, `given`, that does not exist: `date`.
        NoSuchDate,
        Start,
        End,
        // Neither a total as H:MM:SS nor empty.
        Total,
        EmptyText,
        // Neither "Running" nor "Stopped".
        Status,
        // A running entry with a total but no end.
        RunningWithTotal,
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
    DateReading date;
    friend bool operator==(const LineProblem&, const LineProblem&) = default;
};

// A total that start and end gave, in place of the one in line `line`.
struct DerivedTotal {
    qsizetype line = 0;
    QString total;
    friend bool operator==(const DerivedTotal&, const DerivedTotal&) = default;
};

// A running entry that an end typed into its line stopped, with the total
// Stop would have given it there.
struct EndedRunning {
    qsizetype line = 0;
    QString end;
    QString total;
    friend bool operator==(const EndedRunning&, const EndedRunning&) = default;
};

// What an edit without problems does that a person may not have meant, and
// is asked about before the log is replaced.
struct Doubt {
    enum class Kind {
        // In line `line` an end before the start, which made a total over
        // midnight, `total`, of an entry that did not run over midnight.
        EndBeforeStart,
        // Every entry, `deleted` of them, deleted.
        AllDeleted,
        // More than half of the `entries`, `deleted` of them, deleted.
        ManyDeleted,
        // `entries` entries of the bill `bill` changed or deleted, the first
        // of them as billed on `date` at `start` with `text`.
        BilledChanged,
    };
    Kind kind = Kind::EndBeforeStart;
    qsizetype line = 0;
    QString start;
    QString end;
    QString total;
    qsizetype deleted = 0;
    qsizetype entries = 0;
    QString bill;
    QString date;
    QString text;
    friend bool operator==(const Doubt&, const Doubt&) = default;
};

struct CheckedLog {
    // Every entry as before; only blank lines, spaces or line ends differ.
    bool unchanged = false;
    QList<LineProblem> problems;
    // Without problems: the totals derived where start or end changed.
    QList<DerivedTotal> derived;
    QList<EndedRunning> ended;
    // The deletions first, then each line's.
    QList<Doubt> doubts;
    // Entries changed, deleted and new. A changed entry kept two of its
    // date, start and end; any other is deleted and new.
    qsizetype changed = 0;
    qsizetype deleted = 0;
    qsizetype added = 0;
    // Where the edit differs from the log to write: the lines in
    // [unwritten_from, unwritten_to), the first of them numbered
    // unwritten_line; around them it is written as it stands.
    qsizetype unwritten_from = 0;
    qsizetype unwritten_to = 0;
    qsizetype unwritten_line = 1;
};

// Checks every line of `edited`, the log a person edited from `original`. A
// total is derived where start or end changed and the total is empty or as
// before, by the window's rule: an end earlier than the start is on the next
// day. A total typed by hand must be that, or that and whole days. An end
// typed into the running line stops it.
// Each line is read as bytes; those the same as the log's cost a comparison
// and the check of their fields.
CheckedLog check_edited_log(QByteArrayView original, QByteArrayView edited);

// Turns `edited`, checked without problems, into the log to write, in its
// own memory: one entry per line, trimmed, ended by a line feed, its totals
// and stopped entries as `checked` found them.
void write_checked_log(const CheckedLog& checked, PageBuffer& edited);
