// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_modules.h"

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

const void* ReportModule::functions() {
    if (tried)
        return loaded;
    tried = true;
    std::error_code unknown;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    looked_for = beside_program;
    if (unknown) {
        reason = qt_error_string(unknown.value());
        return nullptr;
    }
    looked_for = (program.parent_path() / beside_program).lexically_normal();
    void* module = ::dlopen(looked_for.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto functions_of =
        module ? reinterpret_cast<const void* (*)()>(::dlsym(module, entry)) : nullptr;
    if (!functions_of) {
        // The loader's words begin with the path, which the message names.
        reason = QString::fromLocal8Bit(::dlerror());
        const QString named = QString::fromStdString(looked_for.native()) + QStringLiteral(": ");
        if (reason.startsWith(named))
            reason.remove(0, named.size());
        return nullptr;
    }
    loaded = functions_of();
    return loaded;
}

// Where the build and the install put the modules, from the program's folder.
ReportModules::ReportModules()
    : pdf_module(PENSUMO_PDF_MODULE, PDF_FUNCTIONS_ENTRY)
    , workbook_module(PENSUMO_WORKBOOK_MODULE, WORKBOOK_FUNCTIONS_ENTRY) {}

TimesheetsWritten ReportModules::no_pdf() {
    return {{report_texts::no_pdf_written(report_texts::module_missing(
                report_texts::Module::Pdf, pdf_module.path(), pdf_module.why_missing()))},
            {},
            true};
}

OutputFailure ReportModules::no_workbook() {
    OutputFailure failure{OutputFailure::Step::ModuleMissing};
    failure.library_words = workbook_module.why_missing();
    failure.module = workbook_module.path();
    return failure;
}

TimesheetWriter ReportModules::timesheet_writer() {
    return [this](const RangeEntries& report, const ReportRequest& request,
                  const std::vector<KeptFile>& kept, QDate made) {
        return pdf() ? pdf()->write_timesheets(report, request, kept, made) : no_pdf();
    };
}

WorkTimePdfWriter ReportModules::work_time_pdf_writer() {
    return [this](const WorkTimeReport& report, const ReportRequest& request,
                  const std::vector<KeptFile>& kept) {
        return pdf() ? pdf()->write_work_time_form(report, request, kept) : no_pdf();
    };
}

WorkbookWriter ReportModules::workbook_writer() {
    return [this](const RangeEntries& report, const ReportRange& range,
                  const std::filesystem::path& file, const std::filesystem::path& folder) {
        return workbook() ? workbook()->write_workbook(report, range, file, folder)
                          : std::optional(no_workbook());
    };
}

WorkTimeWorkbookWriter ReportModules::work_time_workbook_writer() {
    return [this](const WorkTimeReport& report, const std::filesystem::path& file,
                  const std::filesystem::path& folder) {
        return workbook() ? workbook()->write_work_time_workbook(report, file, folder)
                          : std::optional(no_workbook());
    };
}

std::unique_ptr<QCoreApplication> report_application(const QList<QByteArray>& arguments, int& argc,
                                                     char** argv, ReportModules& modules) {
    if (wants_pdf(arguments) && modules.pdf())
        return modules.pdf()->gui_application(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}
