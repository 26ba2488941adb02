// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/billing_record.h"
#include "report/report.h"
#include "report/report_request.h"

#include <QDateTime>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>

// A billed entry of the report's range that no longer stands in the log as
// it was billed.
struct BillChange {
    QString bill;
    // As the bill has it.
    BilledEntry entry;
    bool deleted = false;
};

// Finds each entry of `report` (all of its range, before any is left out) on
// the bills of `record` and notes them in report.bills and
// report.billing_notes. An entry whose line is as billed is on that bill; one
// of the same day and start, or else the same day and text, is the billed
// entry changed since. Gives those changes and the billed entries of the range
// that are gone, of the texts `filter` keeps.
QList<BillChange> mark_billed(RangeEntries& report, const BillingRecord& record,
                              const ReportRange& range, const TextFilter& filter);

// --offen: leaves out every entry on a bill; how many.
qsizetype leave_out_billed(RangeEntries& report);

// The one bill that every entry `counted` takes is on; nothing where they are
// on none, on several, or none is counted.
std::optional<QString> one_bill_of(const RangeEntries& report,
                                   const std::function<bool(const ReportEntry&)>& counted);

struct BillsRead {
    RecordReading record;
    // Sentences for standard error: a record that cannot be read or is
    // damaged, billed entries changed or gone, billed ones left out.
    QStringList notes;
};

// Reads the record beside `log`, marks the report's entries with it and,
// for --offen, leaves out those billed. Before any other entry is left out.
BillsRead read_bills(const std::filesystem::path& log, RangeEntries& report,
                     const ReportRequest& request);

// Why the report's entries, as they will be written, cannot be the bill
// `request.bill`: its number already recorded, no entries, a running entry,
// an entry already billed (unless --erneut-abrechnen), a record that cannot
// be read. Where they can, they are marked as on it.
std::optional<QString> take_bill(RangeEntries& report, const BillsRead& read,
                                 const ReportRequest& request);

struct BillRecorded {
    QStringList lines;
    bool failed = false;
};

// Records the report's entries as the bill `request.bill`, made `now`, beside
// the log, once the report is written.
BillRecorded record_bill(const std::filesystem::path& log, const BillsRead& read,
                         const RangeEntries& report, const ReportRequest& request,
                         const QDateTime& now);
