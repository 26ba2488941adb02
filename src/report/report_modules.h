// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report_command.h"
#include "report/worktime_report.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

// PDFs are drawn on Qt's GUI and workbooks written with libxlsxwriter, whose
// libraries cost every start that loads them milliseconds, more than half of
// a month's report: the report loads the module that writes either only to
// write one, from beside its program, and every other report starts on Qt
// Core alone.
struct PdfFunctions {
    TimesheetsWritten (*write_timesheets)(const RangeEntries& report, const ReportRequest& request,
                                          const std::vector<KeptFile>& kept, QDate made);
    TimesheetsWritten (*write_work_time_form)(const WorkTimeReport& report,
                                              const ReportRequest& request,
                                              const std::vector<KeptFile>& kept);
    // Qt's GUI on the platform without a screen, whatever the environment
    // names, so that the report runs over SSH and without a display.
    std::unique_ptr<QCoreApplication> (*gui_application)(int& argc, char** argv);
};

struct WorkbookFunctions {
    std::optional<OutputFailure> (*write_workbook)(const RangeEntries& report,
                                                   const ReportRange& range,
                                                   const std::filesystem::path& path,
                                                   const std::filesystem::path& folder);
    std::optional<OutputFailure> (*write_work_time_workbook)(const WorkTimeReport& report,
                                                             const std::filesystem::path& path,
                                                             const std::filesystem::path& folder);
};

// The one function each module exports; it returns its functions.
inline constexpr char PDF_FUNCTIONS_ENTRY[] = "pensumo_pdf_functions";
inline constexpr char WORKBOOK_FUNCTIONS_ENTRY[] = "pensumo_workbook_functions";

// One module, loaded once when first asked for, from its place relative to
// the running program's own file (never the name it was started by), which
// the build and the install give alike.
class ReportModule {
public:
    ReportModule(const char* beside_program, const char* entry)
        : beside_program(beside_program), entry(entry) {}
    // What the entry returned, or nullptr where it could not be loaded.
    const void* functions();
    // Where it was looked for, and the loader's words.
    const std::filesystem::path& path() const { return looked_for; }
    const QString& why_missing() const { return reason; }

private:
    const char* beside_program;
    const char* entry;
    bool tried = false;
    const void* loaded = nullptr;
    std::filesystem::path looked_for;
    QString reason;
};

// The report's writers of PDFs and workbooks, each the module's, or where it
// cannot be loaded one that says why and writes nothing.
class ReportModules {
public:
    ReportModules();
    TimesheetWriter timesheet_writer();
    WorkTimePdfWriter work_time_pdf_writer();
    WorkbookWriter workbook_writer();
    WorkTimeWorkbookWriter work_time_workbook_writer();
    const PdfFunctions* pdf() { return static_cast<const PdfFunctions*>(pdf_module.functions()); }

private:
    const WorkbookFunctions* workbook() {
        return static_cast<const WorkbookFunctions*>(workbook_module.functions());
    }
    TimesheetsWritten no_pdf();
    OutputFailure no_workbook();

    ReportModule pdf_module;
    ReportModule workbook_module;
};

// The application pensumo-bericht runs in: for a PDF, the PDF module's Qt
// GUI, once it is loaded; else Qt Core alone. `arguments` are the program's,
// as parse_request takes them.
std::unique_ptr<QCoreApplication> report_application(const QList<QByteArray>& arguments, int& argc,
                                                     char** argv, ReportModules& modules);
