// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report_command.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

// The timesheets and the working-time form are drawn on Qt's GUI, which
// costs every start that loads it several milliseconds: the report loads the
// library that draws them only to write one, from beside its program, and
// every other report starts on Qt Core alone.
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

// The one function the library exports; it returns its PdfFunctions.
inline constexpr char PDF_FUNCTIONS_ENTRY[] = "pensumo_pdf_functions";

// Why the library could not be loaded: where it was looked for, and the
// loader's own words.
struct PdfLibraryMissing {
    std::filesystem::path path;
    QString reason;
};

class PdfLibrary {
public:
    // Loads the library once, from where the build and the install put it
    // beside the running program's own file (never the name it was started by).
    void load();
    // The report's writers: the library's, loaded when first called; where it
    // cannot be, each says why no PDF was written.
    TimesheetWriter timesheet_writer();
    WorkTimePdfWriter work_time_writer();
    const PdfFunctions* functions() const { return loaded; }

private:
    const PdfFunctions* loaded = nullptr;
    std::optional<PdfLibraryMissing> missing;
};

// The application pensumo-bericht runs in: for a PDF, the library's Qt GUI,
// once it is loaded; else Qt Core alone. `arguments` are the program's, as
// parse_request takes them.
std::unique_ptr<QCoreApplication> report_application(const QList<QByteArray>& arguments, int& argc,
                                                     char** argv, PdfLibrary& pdf);
