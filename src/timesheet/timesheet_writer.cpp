// SPDX-License-Identifier: GPL-3.0-or-later
#include "timesheet_writer.h"

#include "logfile/file_door.h"
#include "logfile/paths.h"
#include "report/billed_entries.h"
#include "report/bill_texts.h"
#include "report/report_billing.h"
#include "report/report_range.h"
#include "report/report_texts.h"
#include "report/view_parts.h"
#include "timesheet/timesheet_pdf.h"
#include "timesheet/timesheet_texts.h"
#include "wording/visible_text.h"

#include <QFile>
#include <QSet>
#include <cerrno>

namespace {

namespace texts = timesheet_texts;

constexpr qsizetype MOST_NAME_BYTES = 255;

// A timesheet whose entries are all on one bill says so in its head.
void name_its_bill(TimesheetHead& head, const RangeEntries& report, const QString& group = {}) {
    if (const std::optional<QString> bill = one_bill_of(report, [&](const ReportEntry& entry) {
            return group.isNull() || group_of(report.texts.text(entry.text)) == group;
        }))
        head.lines << bill_texts::timesheet_bill(visible_text(*bill));
}

TimesheetHead head_of(const RangeEntries& report, const ReportRequest& request, QDate made) {
    TimesheetHead head{request.sender, {}, made, report.rates.any(), {}};
    head.lines << report_texts::range_line(describe_range(request.range));
    for (const view_parts::HeadNote& note : view_parts::head_notes(report, false))
        head.lines << note.text;
    return head;
}

// Writes one timesheet, with the line that says it was written, or why not.
void write(const std::filesystem::path& path, const std::vector<KeptFile>& kept,
           const Timesheet& sheet, const TimesheetHead& head, TimesheetsWritten& result) {
    const std::optional<OutputFailure> failure = write_pdf_into_place(
        path, kept, [&](QIODevice& device) { return write_timesheet_pdf(sheet, head, device); });
    result.failed = failure.has_value();
    if (failure) {
        result.lines << report_texts::output_not_written(visible_absolute_path(path), *failure);
        return;
    }
    result.lines << texts::timesheet_written(visible_absolute_path(path));
    result.written << visible_absolute_path(path);
}

// "Name (2).pdf" for a second group whose name a folder holds alike.
QString unused(const QString& name, QSet<QString>& used) {
    QString chosen = name;
    for (int number = 2; used.contains(chosen); ++number)
        chosen = name.chopped(4) + QStringLiteral(" (%1).pdf").arg(number);
    used.insert(chosen);
    return chosen;
}

TimesheetsWritten per_group(const RangeEntries& report, const Timesheet& sheet,
                            const TimesheetHead& head, const ReportRequest& request,
                            const std::vector<KeptFile>& kept) {
    if (sheet.groups.isEmpty())
        return {{texts::no_timesheets()}, {}, false};
    TimesheetsWritten result;
    QSet<QString> used;
    for (const TimesheetGroup& group : sheet.groups) {
        const QString name = unused(timesheet_file_name(group.name, request.range), used);
        TimesheetHead own = head;
        own.title = name.chopped(4);
        name_its_bill(own, report, group.name);
        write(request.timesheet / to_path(name), kept, of_group(group), own, result);
        if (result.failed)
            break;
    }
    return result;
}

bool is_unsafe(QChar character) {
    return character == u'/' || character.category() == QChar::Other_Control;
}

} // namespace

TimesheetsWritten write_timesheets(const RangeEntries& report, const ReportRequest& request,
                                   const std::vector<KeptFile>& kept, QDate made) {
    if (const std::optional<QString> missing = load_fonts())
        return {{texts::font_missing(*missing)}, {}, true};
    const Timesheet sheet = timesheet_of(report);
    TimesheetHead head = head_of(report, request, made);
    if (request.format == ReportRequest::Format::Timesheets)
        return per_group(report, sheet, head, request, kept);
    head.title = texts::TITLE + QStringLiteral(" ") + describe_range(request.range);
    name_its_bill(head, report);
    TimesheetsWritten result;
    write(request.timesheet, kept, sheet, head, result);
    return result;
}

QString timesheet_file_name(const QString& group, const ReportRange& range) {
    QString safe = group;
    std::replace_if(safe.begin(), safe.end(), is_unsafe, u'_');
    QString name = texts::file_name(safe, range);
    while (name.toUtf8().size() > MOST_NAME_BYTES && !safe.isEmpty()) {
        safe.chop(1);
        // Never half a character made of two.
        if (!safe.isEmpty() && safe.back().isHighSurrogate())
            safe.chop(1);
        name = texts::file_name(safe, range);
    }
    if (name.startsWith(u'.') || name.startsWith(u'-'))
        name[0] = u'_';
    return name;
}

std::optional<OutputFailure> write_pdf_into_place(const std::filesystem::path& path,
                                                  const std::vector<KeptFile>& kept,
                                                  const std::function<bool(QIODevice&)>& paint) {
    return write_into_place(
        path, kept, [&](const std::filesystem::path& file, const std::filesystem::path&) {
            QFile device;
            if (!open_new_file(device, file))
                return std::optional(OutputFailure{OutputFailure::Step::Create, errno});
            errno = 0;
            if (!paint(device) || !device.flush() || device.error() != QFileDevice::NoError)
                return std::optional(OutputFailure{OutputFailure::Step::Write, errno});
            return std::optional<OutputFailure>();
        });
}
