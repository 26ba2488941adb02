// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_workbook.h"

#include "report/report_range.h"
#include "report/report_texts.h"
#include "report/workbook_sheet.h"

using namespace workbook_parts;

std::optional<OutputFailure> write_workbook(const RangeEntries& report, const ReportRange& range,
                                            const std::filesystem::path& path,
                                            const std::filesystem::path& folder) {
    // The library's own temporary files, which it unlinks as it makes them, go
    // into a folder beside the output: the file system can take the workbook,
    // and a small /tmp need not take its rows.
    const std::string temporary_folder = folder.native();
    errno = 0;
    Book book(path, temporary_folder);
    const QByteArray subject = describe_range(range).toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(report_texts::WORKBOOK_TITLE);
    properties.subject = const_cast<char*>(subject.constData());
    if (book.workbook)
        book.keep(workbook_set_properties(book.workbook, &properties));
    write_entries(book, report, range);
    write_weeks(book, report, range);
    write_texts(book, report, range);
    write_groups(book, report, range);
    if (const lxw_error error = book.close())
        return OutputFailure{OutputFailure::Step::Write, errno, QString::fromUtf8(lxw_strerror(error))};
    return std::nullopt;
}
