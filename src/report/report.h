// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/log_file.h"
#include "report/report_billing.h"
#include "report/report_range.h"
#include "tasklog/page_buffer.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <vector>

// Every distinct text of a report gets a number once, counted from 0 in the
// order the texts first appear, so that a million entries are summed without
// decoding and trimming their texts each time. Fields that trim to the same
// text share a number.
class TextNumbers {
public:
    int number(QByteArrayView field);
    const QString& text(int number) const { return texts.at(number); }
    int size() const { return int(texts.size()); }

private:
    QHash<QByteArrayView, int> by_field;
    QHash<QString, int> by_text;
    QList<QString> texts;
};

// Bytes made from each distinct text once, when it is first asked for: a
// view of a million entries writes a few hundred texts over and over.
class BytesPerText {
public:
    using Make = QByteArray (*)(const QString& text);
    BytesPerText(const TextNumbers& texts, Make make)
        : texts(texts), make(make), made(std::size_t(texts.size())) {}

    const QByteArray& of(int number) {
        QByteArray& bytes = made[std::size_t(number)];
        if (bytes.isNull())
            bytes = make(texts.text(number));
        return bytes;
    }

private:
    const TextNumbers& texts;
    Make make;
    std::vector<QByteArray> made;
};

// One entry of the log that a report counts.
struct ReportEntry {
    QDate date;
    // Its row in the log, counted from 0.
    qsizetype row = 0;
    // Where its line stands in the report's bytes.
    LineSpan line;
    // What it counts for: its stored total, or the time up to now while it
    // runs, rounded up when the report rounds; may be negative.
    qint64 seconds = 0;
    bool running = false;
    // Its text's number in RangeEntries::texts.
    int text = 0;
    // Its time before rounding.
    qint64 exact_seconds = 0;
};

// The entries of one range, read from a log with the core's reader.
struct RangeEntries {
    // The log's bytes as read, in huge pages; every entry's line stands in
    // them.
    PageBuffer bytes;
    // By date; entries of one day in the order of the log. In huge pages
    // too: a million of them are written once and read by every view.
    PageArray<ReportEntry> entries;
    // Lines that are not seven fields: the window skips them too.
    qsizetype skipped_lines = 0;
    // Lines that are not UTF-8, such as one a hand wrote in Latin-1, by their
    // numbers counted from 1.
    QList<qsizetype> lines_not_utf8;
    // Entries whose date cannot be read, and entries of the range whose total
    // (or, while running, start) cannot be read.
    qsizetype unreadable_entries = 0;
    // The entries' times are rounded up to multiples of this; 0 for none.
    int round_minutes = 0;
    RoundingLevel round_per = RoundingLevel::Entry;
    bool rounded() const { return round_minutes > 0; }
    // The entries' texts, each numbered once: every view and step that goes by
    // text finds it by the entry's number.
    TextNumbers texts;
    // Entries of the range that a TextFilter left out.
    struct LeftOut {
        qsizetype entries = 0;
        // Each text left out with its time, the largest first.
        QList<std::pair<QString, qint64>> texts;
    } left_out;
    // The patterns that chose the entries; none for all of the range.
    TextFilter filter;
    // The amounts' rates; none for a report without amounts.
    Rates rates;
    // The bills each entry is on, by its row in the log, and what its note
    // says of them; none where nothing is billed.
    struct EntryBill {
        QString number;
        // The entry no longer stands in the log as it was billed.
        bool changed_since = false;
    };
    QHash<qsizetype, QList<EntryBill>> bills;
    QHash<qsizetype, QString> billing_notes;

    QByteArrayView line(const ReportEntry& entry) const;
    QString field(const ReportEntry& entry, int field) const;
    // The task text without white space at either end.
    QString text(const ReportEntry& entry) const;
    // The task text's bytes as they stand in the log.
    QByteArrayView text_field(const ReportEntry& entry) const;
};

struct ReportReading {
    // Whether the file exists, why it could not be read (to its end), and
    // the file that was read (its stamp), which nothing the report writes
    // may replace. Its bytes and rows are the report's.
    LogReading log;
    RangeEntries report;
};

// Numbers the texts of all entries in `report.texts`, as reading does.
void number_texts(RangeEntries& report);

// Reads the log at `path` with the core's reader and keeps the
// entries of the range. An entry counts on its start date with its stored
// total. Only the row the window would stop, the last one with status
// "Running", runs: it counts up to `now`. An older row left at "Running" has no
// total and is unreadable. A line that is not UTF-8 is left out, as a line of
// another form is, and the lines after it are read: the log is read and
// indexed once.
ReportReading read_report(const std::filesystem::path& path, const ReportRange& range,
                          const QDateTime& now);

struct DaySum {
    QDate date;
    // The day's entries are `count` entries from index `first` on.
    qsizetype first = 0;
    qsizetype count = 0;
    qint64 seconds = 0;
    qint64 exact_seconds = 0;
};

QList<DaySum> day_sums(const RangeEntries& report);

struct TextSum {
    QString text;
    qint64 seconds = 0;
    qint64 exact_seconds = 0;
    qsizetype entries = 0;
    bool running = false;
    bool negative = false;
};

// One sum per distinct trimmed text (exact match), the largest first; equal
// sums in the order of their texts.
QList<TextSum> text_sums(const RangeEntries& report);

// Leaves out the entries whose texts `filter` does not keep, counts them
// with their texts' times in `report.left_out` and keeps `filter` for the
// views' heads.
void leave_out_entries(RangeEntries& report, const TextFilter& filter);

qint64 total_seconds(const RangeEntries& report);
qint64 exact_total_seconds(const RangeEntries& report);

// Saturates at the ends of qint64 instead of overflowing.
qint64 add_saturating(qint64 sum, qint64 seconds);
