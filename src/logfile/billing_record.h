// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What has been billed, kept beside the log as "LOG.abrechnungen": each
// bill's number, day and choice of entries, and each billed entry's
// identity, so that a later report can tell an entry billed, still open, or
// changed since its bill.

#include "logfile/fault.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

// The kind of a damaged record's dated copy: "LOG.abrechnungen-YYYYMMDD-HHMMSS".
inline constexpr char RECORD_COPY_KIND[] = "abrechnungen";
// Some hundred thousand billed entries, decades of bills; a larger file is
// not one this program wrote.
inline constexpr qint64 MAX_RECORD_BYTES = qint64(64) << 20;

// An entry as it was billed: its date, start and trimmed text tell it among
// the others, the checksum of its line whether it changed since.
struct BilledEntry {
    QByteArray date;
    QByteArray start;
    QString text;
    // SHA-256 of the line as the log's index has it (trimmed, without its
    // line break), in hexadecimal.
    QByteArray checksum;
    friend bool operator==(const BilledEntry&, const BilledEntry&) = default;
};

// The identity of a log line of seven fields.
BilledEntry billed_entry_of(QByteArrayView line);

struct Bill {
    QString number;
    QDate made;
    // The range billed; an invalid date for an open end.
    QDate first;
    QDate last;
    // The patterns that chose its entries, as given.
    QStringList only;
    QStringList without;
    QList<BilledEntry> entries;
    friend bool operator==(const Bill&, const Bill&) = default;
};

struct BillingRecord {
    QList<Bill> bills;
    friend bool operator==(const BillingRecord&, const BillingRecord&) = default;
};

// The record as its file holds it, ending in a checksum of all before it.
QByteArray record_bytes(const BillingRecord& record);

struct ParsedRecord {
    // Nothing for bytes that are not a whole record, as a write cut short,
    // a hand's edit or a damaged disk leaves them.
    std::optional<BillingRecord> record;
    // The first line that does not read, counted from 1.
    qsizetype damaged_line = 0;
};
ParsedRecord parse_record(QByteArrayView bytes);

// The record's name beside the log: the log's name and ".abrechnungen".
std::filesystem::path billing_record_path(const std::filesystem::path& log);

struct RecordReading {
    // The record's file, beside the log.
    std::filesystem::path path;
    bool exists = false;
    // What it holds; nothing billed where it is missing, unreadable or
    // damaged.
    BillingRecord record;
    // Why it cannot be read: a link, anything but a regular file, too large,
    // or the system's reason. Nothing may replace it then.
    std::optional<Fault> error;
    // It was read, but its bytes are no whole record: line `damaged_line`.
    bool damaged = false;
    qsizetype damaged_line = 0;
    // As read, which a damaged record's copy keeps.
    QByteArray bytes;
};

// Never through a link, never waiting on a pipe, never more than
// MAX_RECORD_BYTES.
RecordReading read_billing_record(const std::filesystem::path& log);

struct RecordWritten {
    std::optional<Fault> error;
    // Where a damaged record was kept before the new one replaced it.
    std::optional<QString> damaged_copy;
};

// Replaces the record `read` found beside `log` with `record`, born whole
// through the door and never through a link, readable by whom the log is.
// A damaged record is kept first as a dated copy beside it; where that copy
// cannot be made, or the record could not be read, nothing is replaced.
RecordWritten write_billing_record(const std::filesystem::path& log, const RecordReading& read,
                                   const BillingRecord& record, const QDateTime& now);
