// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/date_reading.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

// One logged task. The field order is also the table's column order and the
// order of the fields in a line of the log file.
struct TaskEntry {
    QString Datum;
    QString Start_Uhrzeit;
    QString Ende_Uhrzeit;
    QString Zeit_gesamt;
    QString Text;
    QString Picture;
    QString Status;

    static constexpr int FIELD_COUNT = 7;

    QString& operator[](int field);
    const QString& operator[](int field) const;
    friend bool operator==(const TaskEntry&, const TaskEntry&) = default;
};

// Each field's place in an entry, a row of the table and a line of the log.
enum EntryField : int {
    DATE_FIELD,
    START_FIELD,
    END_FIELD,
    TOTAL_FIELD,
    TEXT_FIELD,
    PICTURE_FIELD,
    STATUS_FIELD,
};
static_assert(STATUS_FIELD + 1 == TaskEntry::FIELD_COUNT);

inline constexpr auto STATUS_RUNNING = "Running";
inline constexpr auto STATUS_STOPPED = "Stopped";
inline constexpr auto NO_IMAGE = "No Image";

// A fresh running entry, started at the wall-clock reading `now`.
TaskEntry make_running_entry(const QString& text, const QDateTime& now);

enum class TextProblem { None, Empty, Unstorable };

// Whether a trimmed task text can become an entry. "|" and line breaks would
// split its line in the log file and lose the entry at the next start.
TextProblem check_task_text(const QString& trimmed_text);

// Wall-clock difference in milliseconds between the entry's start and `now`,
// or nothing when the entry's date or start time cannot be read. Both sides
// are compared as naive local readings, so a daylight-saving change is not
// taken out of the difference.
std::optional<qint64> elapsed_msecs(const TaskEntry& entry, const QDateTime& now);

// Whole seconds of a span of milliseconds, rounded down also below zero, so
// that -0.5 s is -1 s.
qint64 floor_seconds(qint64 msecs);

// H:MM:SS with unpadded hours that never wrap. Fractions of a second are
// floored, so the total equals the difference of the displayed times; a
// negative total keeps its sign ("-0:00:10").
QString format_total(qint64 msecs);

// The same for whole seconds; takes every value, so sums of any size format.
QString format_total_seconds(qint64 seconds);

// That text in ASCII, formatted in place, for a report that writes millions.
struct TotalText {
    std::array<char, 32> chars{};
    qsizetype size = 0;

    QByteArrayView view() const { return QByteArrayView(chars.data(), size); }
};
TotalText total_text(qint64 seconds);

// The milliseconds of a total as format_total writes it: H:MM:SS with any
// number of hour digits (up to nine) and an optional leading "-". Nothing for
// anything else, an empty field included.
std::optional<qint64> parse_total(QByteArrayView field);

// The date of a "Datum" field in DATE_FORMAT, read exactly as the window reads
// it (QString::fromUtf8, which skips a leading byte-order mark, then
// QDate::fromString), but without their per-call cost: the report reads a
// million of them.
std::optional<QDate> parse_date(QByteArrayView field);

// The stopped form of a running entry, or nothing when its start cannot be read.
std::optional<TaskEntry> stopped_entry(const TaskEntry& running, const QDateTime& now);
