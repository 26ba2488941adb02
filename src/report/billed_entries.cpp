// SPDX-License-Identifier: GPL-3.0-or-later
#include "billed_entries.h"

#include "logfile/paths.h"
#include "report/bill_texts.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

#include <QSet>
#include <algorithm>

namespace {

// A billed entry of the range, waiting for the log's entry it was.
struct Candidate {
    qsizetype bill = 0;
    const BilledEntry* entry = nullptr;
    bool taken = false;
};

using KeyOf = QByteArray (*)(const BilledEntry& entry);

// "abgerechnet mit RE-1, RE-2", then each bill the entry changed since.
QString note_of(const QList<RangeEntries::EntryBill>& bills) {
    QStringList unchanged;
    QStringList notes;
    for (const RangeEntries::EntryBill& bill : bills)
        if (bill.changed_since)
            notes << bill_texts::changed_note(bill.number);
        else
            unchanged << bill.number;
    if (!unchanged.isEmpty())
        notes.prepend(bill_texts::billed_note(unchanged));
    return notes.join(QStringLiteral(", "));
}

QByteArray day_and_start(const BilledEntry& entry) {
    return entry.date + '|' + entry.start;
}

QByteArray day_and_text(const BilledEntry& entry) {
    return entry.date + '|' + entry.text.toUtf8();
}

QByteArray checksum(const BilledEntry& entry) {
    return entry.checksum;
}

// Finds each billed entry in the log's: first those whose line is as billed,
// then the same entry changed since, by its day and start or its day and text.
class Matching {
public:
    Matching(RangeEntries& report, const BillingRecord& record, const ReportRange& range)
        : report(report)
        , record(record) {
        for (qsizetype bill = 0; bill < record.bills.size(); ++bill)
            for (const BilledEntry& entry : record.bills[bill].entries)
                if (const std::optional<QDate> day = parse_date(entry.date);
                    day && range.contains(*day)) {
                    candidates.append({bill, &entry});
                    days.insert(*day);
                }
    }

    void match() {
        if (candidates.isEmpty())
            return;
        QList<std::pair<qsizetype, BilledEntry>> entries;
        for (qsizetype index = 0; index < report.entries.size(); ++index)
            if (days.contains(report.entries[index].date))
                entries.append({index, billed_entry_of(report.line(report.entries[index]))});
        for (const KeyOf key : {checksum, day_and_start, day_and_text}) {
            const QHash<QByteArray, QList<qsizetype>> waiting = waiting_by(key);
            for (const auto& [index, entry] : entries)
                take(report.entries[index].row, waiting.value(key(entry)), key != checksum);
        }
        note_bills();
    }

    // The billed entries still waiting are gone from the log. A billed entry
    // the filter leaves out, changed or gone, is no part of the report.
    QList<BillChange> changes(const TextFilter& filter) const {
        QList<BillChange> found;
        for (const BillChange& change : changed)
            if (filter.keeps(change.entry.text))
                found.append(change);
        for (const Candidate& candidate : candidates)
            if (!candidate.taken && filter.keeps(candidate.entry->text))
                found.append({record.bills[candidate.bill].number, *candidate.entry, true});
        return found;
    }

private:
    QHash<QByteArray, QList<qsizetype>> waiting_by(KeyOf key) const {
        QHash<QByteArray, QList<qsizetype>> waiting;
        for (qsizetype at = 0; at < candidates.size(); ++at)
            if (!candidates[at].taken)
                waiting[key(*candidates[at].entry)].append(at);
        return waiting;
    }

    // An entry takes one billed entry of each bill it is not yet on.
    void take(qsizetype row, const QList<qsizetype>& waiting, bool as_changed) {
        QList<qsizetype>& on = bills_of_rows[row];
        for (const qsizetype at : waiting) {
            Candidate& candidate = candidates[at];
            if (candidate.taken || on.contains(candidate.bill))
                continue;
            candidate.taken = true;
            on.append(candidate.bill);
            if (as_changed) {
                changed_rows[row].append(candidate.bill);
                changed.append({record.bills[candidate.bill].number, *candidate.entry, false});
            }
        }
    }

    void note_bills() {
        for (auto row = bills_of_rows.cbegin(); row != bills_of_rows.cend(); ++row) {
            if (row->isEmpty())
                continue;
            QList<qsizetype> on = *row;
            std::sort(on.begin(), on.end());
            QList<RangeEntries::EntryBill>& bills = report.bills[row.key()];
            for (const qsizetype bill : on)
                bills.append(
                    {record.bills[bill].number, changed_rows.value(row.key()).contains(bill)});
            report.billing_notes.insert(row.key(), note_of(bills));
        }
    }

    RangeEntries& report;
    const BillingRecord& record;
    QList<Candidate> candidates;
    QSet<QDate> days;
    QHash<qsizetype, QList<qsizetype>> bills_of_rows;
    QHash<qsizetype, QList<qsizetype>> changed_rows;
    QList<BillChange> changed;
};

QString shown_day(QByteArrayView field) {
    const std::optional<QDate> day = parse_date(field);
    return day ? day->toString(QStringLiteral("dd.MM.yyyy")) : visible_bytes(field);
}

QString change_note(const BillChange& change) {
    const QString day = shown_day(change.entry.date);
    const QString start = visible_bytes(change.entry.start);
    const QString text = visible_text(change.entry.text);
    return change.deleted ? bill_texts::deleted_after_bill(change.bill, day, start, text)
                          : bill_texts::changed_after_bill(change.bill, day, start, text);
}

// Where the record cannot be read or is damaged, the report counts nothing as
// billed and says so.
std::optional<QString> record_note(const RecordReading& record) {
    if (record.error)
        return bill_texts::record_unreadable(visible_absolute_path(record.path), *record.error);
    if (record.damaged)
        return bill_texts::record_damaged(visible_absolute_path(record.path), record.damaged_line);
    return std::nullopt;
}

std::optional<QString> refusal_of_entries(const RangeEntries& report, const QString& number,
                                          bool again) {
    if (report.entries.isEmpty())
        return bill_texts::nothing_to_bill(number);
    for (const ReportEntry& entry : report.entries)
        if (entry.running)
            return bill_texts::running_not_billed(number,
                                                  entry.date.toString(QStringLiteral("dd.MM.yyyy")),
                                                  visible_text(report.field(entry, START_FIELD)));
    if (again)
        return std::nullopt;
    const auto billed =
        std::find_if(report.entries.begin(), report.entries.end(),
                     [&](const ReportEntry& entry) { return report.bills.contains(entry.row); });
    if (billed == report.entries.end())
        return std::nullopt;
    QStringList bills;
    qsizetype count = 0;
    for (const ReportEntry& entry : report.entries)
        if (const auto on = report.bills.constFind(entry.row); on != report.bills.cend()) {
            ++count;
            for (const RangeEntries::EntryBill& bill : *on)
                if (!bills.contains(bill.number))
                    bills << bill.number;
        }
    return bill_texts::already_billed(
        number, count, bills, billed->date.toString(QStringLiteral("dd.MM.yyyy")),
        visible_text(report.field(*billed, START_FIELD)), visible_text(report.text(*billed)));
}

} // namespace

QList<BillChange> mark_billed(RangeEntries& report, const BillingRecord& record,
                              const ReportRange& range, const TextFilter& filter) {
    Matching matching(report, record, range);
    matching.match();
    return matching.changes(filter);
}

qsizetype leave_out_billed(RangeEntries& report) {
    const qsizetype before = report.entries.size();
    qsizetype kept = 0;
    for (const ReportEntry& entry : report.entries)
        if (!report.bills.contains(entry.row))
            report.entries[kept++] = entry;
    report.entries.truncate(kept);
    return before - kept;
}

std::optional<QString> one_bill_of(const RangeEntries& report,
                                   const std::function<bool(const ReportEntry&)>& counted) {
    std::optional<QString> bill;
    for (const ReportEntry& entry : report.entries) {
        if (!counted(entry))
            continue;
        const QList<RangeEntries::EntryBill> on = report.bills.value(entry.row);
        if (on.size() != 1 || (bill && *bill != on.first().number))
            return std::nullopt;
        bill = on.first().number;
    }
    return bill;
}

BillsRead read_bills(const std::filesystem::path& log, RangeEntries& report,
                     const ReportRequest& request) {
    BillsRead read{read_billing_record(log), {}};
    if (const std::optional<QString> note = record_note(read.record))
        read.notes << *note;
    for (const BillChange& change :
         mark_billed(report, read.record.record, request.range, request.filter))
        read.notes << change_note(change);
    if (request.open_only)
        if (const qsizetype left_out = leave_out_billed(report); left_out > 0)
            read.notes << bill_texts::billed_left_out(left_out);
    return read;
}

std::optional<QString> take_bill(RangeEntries& report, const BillsRead& read,
                                 const ReportRequest& request) {
    const QString& number = *request.bill;
    if (read.record.error)
        return bill_texts::record_refused(number, visible_absolute_path(read.record.path), *read.record.error);
    for (const Bill& bill : read.record.record.bills)
        if (bill.number == number)
            return bill_texts::number_used(number, bill.made);
    if (const std::optional<QString> refusal =
            refusal_of_entries(report, number, request.bill_again))
        return refusal;
    // The bill's own report shows what every later one will.
    for (const ReportEntry& entry : report.entries) {
        QList<RangeEntries::EntryBill>& on = report.bills[entry.row];
        on.append({number, false});
        report.billing_notes.insert(entry.row, note_of(on));
    }
    return std::nullopt;
}

BillRecorded record_bill(const std::filesystem::path& log, const BillsRead& read,
                         const RangeEntries& report, const ReportRequest& request,
                         const QDateTime& now) {
    Bill bill{*request.bill,
              now.date(),
              request.range.first,
              request.range.last,
              request.filter.only,
              request.filter.without,
              {}};
    for (const ReportEntry& entry : report.entries)
        bill.entries.append(billed_entry_of(report.line(entry)));
    BillingRecord record = read.record.record;
    record.bills.append(bill);
    const RecordWritten written = write_billing_record(log, read.record, record, now);
    BillRecorded recorded;
    if (written.damaged_copy)
        recorded.lines << bill_texts::damaged_record_kept(
            visible_absolute_path(to_path(*written.damaged_copy)));
    const QString shown = visible_absolute_path(read.record.path);
    if (written.error && written.error->kind != Fault::Kind::FolderNotDurable) {
        recorded.lines << bill_texts::bill_not_recorded(bill.number, shown, *written.error);
        recorded.failed = true;
        return recorded;
    }
    recorded.lines << bill_texts::bill_recorded(bill.number, bill.entries.size(), shown);
    return recorded;
}
