// SPDX-License-Identifier: GPL-3.0-or-later
#include "billing_record.h"

#include "logfile/file_door.h"
#include "logfile/log_file.h"
#include "logfile/ownership.h"
#include "tasklog/line_format.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <sys/stat.h>

namespace {

// The first line names the form, so that a later form is never read as this
// one; the last holds the checksum of everything before it, so that a file
// cut short or changed by hand reads as damaged, never as fewer bills.
constexpr QByteArrayView HEADER = "pensumo-abrechnungen 1";
constexpr QByteArrayView BILL = "rechnung";
constexpr QByteArrayView ONLY = "nur";
constexpr QByteArrayView WITHOUT = "ohne";
constexpr QByteArrayView ENTRY = "eintrag";
constexpr QByteArrayView CHECKSUM = "pruefsumme";
constexpr QByteArrayView OPEN_END = "-";
constexpr char DAY_FORMAT[] = "yyyy-MM-dd";

QByteArray sha256_hex(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Every field percent-encoded: a text may hold spaces, a bill's number
// anything a person types.
QByteArray encoded(const QByteArray& field) {
    return field.toPercentEncoding();
}

QByteArray encoded(const QString& field) {
    return field.toUtf8().toPercentEncoding();
}

QByteArray day_field(QDate day) {
    return day.isValid() ? day.toString(QLatin1String(DAY_FORMAT)).toLatin1()
                         : OPEN_END.toByteArray();
}

void append_line(QByteArray& bytes, QByteArrayView keyword, const QList<QByteArray>& fields) {
    bytes += keyword;
    for (const QByteArray& field : fields)
        bytes += ' ' + field;
    bytes += '\n';
}

void append_bill(QByteArray& bytes, const Bill& bill) {
    append_line(
        bytes, BILL,
        {encoded(bill.number), day_field(bill.made), day_field(bill.first), day_field(bill.last)});
    for (const QString& pattern : bill.only)
        append_line(bytes, ONLY, {encoded(pattern)});
    for (const QString& pattern : bill.without)
        append_line(bytes, WITHOUT, {encoded(pattern)});
    for (const BilledEntry& entry : bill.entries)
        append_line(
            bytes, ENTRY,
            {encoded(entry.date), encoded(entry.start), encoded(entry.text), entry.checksum});
}

QString decoded_text(QByteArrayView field) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field.toByteArray()));
}

// An open end is "-"; nothing for a field that is neither.
std::optional<QDate> read_day(QByteArrayView field) {
    if (field == OPEN_END)
        return QDate();
    const QDate day = QDate::fromString(QString::fromLatin1(field), QLatin1String(DAY_FORMAT));
    return day.isValid() ? std::optional(day) : std::nullopt;
}

bool is_checksum(QByteArrayView field) {
    return field.size() == 64 && std::all_of(field.begin(), field.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// One line after the header into `record`; whether it reads.
bool read_line(QByteArrayView line, BillingRecord& record) {
    const QList<QByteArray> fields = line.toByteArray().split(' ');
    const QByteArray& keyword = fields.first();
    if (keyword == BILL && fields.size() == 5) {
        const auto made = read_day(fields[2]);
        const auto first = read_day(fields[3]);
        const auto last = read_day(fields[4]);
        if (!made || !made->isValid() || !first || !last)
            return false;
        record.bills.append({decoded_text(fields[1]), *made, *first, *last, {}, {}, {}});
        return !record.bills.last().number.isEmpty();
    }
    if (record.bills.isEmpty())
        return false;
    Bill& bill = record.bills.last();
    if ((keyword == ONLY || keyword == WITHOUT) && fields.size() == 2) {
        (keyword == ONLY ? bill.only : bill.without) << decoded_text(fields[1]);
        return true;
    }
    if (keyword == ENTRY && fields.size() == 5 && is_checksum(fields[4])) {
        bill.entries.append({QByteArray::fromPercentEncoding(fields[1]),
                             QByteArray::fromPercentEncoding(fields[2]), decoded_text(fields[3]),
                             fields[4]});
        return true;
    }
    return false;
}

// The log's permission bits, which its record keeps: what was billed is
// no one's business whom the log is not.
mode_t mode_of_log(const std::filesystem::path& log) {
    struct stat status {};
    return ::stat(log.c_str(), &status) == 0 ? mode_t(status.st_mode & 0666) : mode_t(0600);
}

std::filesystem::path folder_of_log(const std::filesystem::path& log) {
    return log.has_parent_path() ? log.parent_path() : std::filesystem::path(".");
}

} // namespace

BilledEntry billed_entry_of(QByteArrayView line) {
    return {line_field(line, DATE_FIELD).toByteArray(), line_field(line, START_FIELD).toByteArray(),
            QString::fromUtf8(line_field(line, TEXT_FIELD)).trimmed(), sha256_hex(line)};
}

QByteArray record_bytes(const BillingRecord& record) {
    QByteArray bytes = HEADER.toByteArray() + '\n';
    for (const Bill& bill : record.bills)
        append_bill(bytes, bill);
    append_line(bytes, CHECKSUM, {sha256_hex(bytes)});
    return bytes;
}

ParsedRecord parse_record(QByteArrayView bytes) {
    const QList<QByteArray> lines = bytes.toByteArray().split('\n');
    // A whole record ends in a line break, which leaves an empty last part.
    if (!lines.last().isEmpty())
        return {std::nullopt, lines.size()};
    if (lines.size() < 3)
        return {std::nullopt, 1};
    if (lines.first() != HEADER)
        return {std::nullopt, 1};
    const qsizetype checksum_line = lines.size() - 2;
    const QByteArray& last = lines[checksum_line];
    const qsizetype body = bytes.size() - last.size() - 1;
    if (last != CHECKSUM.toByteArray() + ' ' + sha256_hex(bytes.first(body)))
        return {std::nullopt, checksum_line + 1};
    BillingRecord record;
    for (qsizetype line = 1; line < checksum_line; ++line)
        if (!read_line(lines[line], record))
            return {std::nullopt, line + 1};
    return {record, 0};
}

std::filesystem::path billing_record_path(const std::filesystem::path& log) {
    std::filesystem::path record = log;
    record += ".abrechnungen";
    return record;
}

RecordReading read_billing_record(const std::filesystem::path& log) {
    RecordReading reading;
    reading.path = billing_record_path(log);
    const HeldFolder folder(folder_of_log(log));
    if (folder.error()) {
        reading.error = Fault::system(folder.error());
        return reading;
    }
    const SmallFile file =
        read_small_file(folder, reading.path.filename().native(), MAX_RECORD_BYTES);
    reading.exists = file.exists;
    reading.error = file.error;
    if (!file.exists || file.error)
        return reading;
    reading.bytes = file.bytes;
    const ParsedRecord parsed = parse_record(file.bytes);
    reading.damaged = !parsed.record;
    reading.damaged_line = parsed.damaged_line;
    reading.record = parsed.record.value_or(BillingRecord{});
    return reading;
}

RecordWritten write_billing_record(const std::filesystem::path& log, const RecordReading& read,
                                   const BillingRecord& record, const QDateTime& now) {
    if (read.error)
        return {read.error, std::nullopt};
    const mode_t mode = mode_of_log(log);
    RecordWritten written;
    if (read.damaged) {
        // Named as the log's copies are, so that no report's output replaces it.
        const BackupCopy copy =
            keep_dated_copy(QFile::decodeName(log.c_str()), QString::fromLatin1(RECORD_COPY_KIND),
                            read.bytes, mode, now);
        if (copy.error)
            return {copy.error, std::nullopt};
        written.damaged_copy = copy.path;
    }
    const HeldFolder folder(folder_of_log(log));
    if (folder.error())
        return {Fault::system(folder.error()), written.damaged_copy};
    // Root billing in another person's folder leaves the record theirs, who
    // could otherwise neither read it nor bill again.
    const QString folder_name = QFile::decodeName(folder_of_log(log).c_str());
    written.error = write_whole_file(folder, read.path.filename().native(), record_bytes(record),
                                     mode, [&](int fd) { give_to_folder_owner(fd, folder_name); });
    return written;
}
