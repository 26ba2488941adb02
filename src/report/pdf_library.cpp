// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_library.h"

#include "report/report_texts.h"

#include <dlfcn.h>

namespace {

bool wants_pdf(const QList<QByteArray>& arguments) {
    const ReportRequest::Format format =
        parse_request(arguments, QDate::currentDate()).request.format;
    return format == ReportRequest::Format::Timesheet ||
           format == ReportRequest::Format::Timesheets;
}

} // namespace

void PdfLibrary::load() {
    if (loaded || missing)
        return;
    std::error_code unknown;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown) {
        missing = PdfLibraryMissing{PENSUMO_PDF_LIBRARY, qt_error_string(unknown.value())};
        return;
    }
    const std::filesystem::path path =
        (program.parent_path() / PENSUMO_PDF_LIBRARY).lexically_normal();
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry = library ? reinterpret_cast<const PdfFunctions* (*)()>(
                                     ::dlsym(library, PDF_FUNCTIONS_ENTRY))
                               : nullptr;
    if (!entry) {
        // The loader's words begin with the path, which the message names.
        QString reason = QString::fromLocal8Bit(::dlerror());
        const QString named = QString::fromStdString(path.native()) + QStringLiteral(": ");
        if (reason.startsWith(named))
            reason.remove(0, named.size());
        missing = PdfLibraryMissing{path, reason};
        return;
    }
    loaded = entry();
}

TimesheetWriter PdfLibrary::timesheet_writer() {
    return [this](const RangeEntries& report, const ReportRequest& request,
                  const std::vector<KeptFile>& kept, QDate made) {
        load();
        if (!loaded)
            return TimesheetsWritten{{report_texts::pdf_library_missing(missing->path, missing->reason)}, {}, true};
        return loaded->write_timesheets(report, request, kept, made);
    };
}

WorkTimePdfWriter PdfLibrary::work_time_writer() {
    return [this](const WorkTimeReport& report, const ReportRequest& request,
                  const std::vector<KeptFile>& kept) {
        load();
        if (!loaded)
            return TimesheetsWritten{{report_texts::pdf_library_missing(missing->path, missing->reason)}, {}, true};
        return loaded->write_work_time_form(report, request, kept);
    };
}

std::unique_ptr<QCoreApplication> report_application(const QList<QByteArray>& arguments, int& argc,
                                                     char** argv, PdfLibrary& pdf) {
    if (wants_pdf(arguments)) {
        pdf.load();
        if (pdf.functions())
            return pdf.functions()->gui_application(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}
