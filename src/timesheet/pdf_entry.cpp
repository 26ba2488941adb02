// SPDX-License-Identifier: GPL-3.0-or-later
// The library pensumo-bericht loads to write its PDFs.
#include "report/report_modules.h"
#include "timesheet/timesheet_writer.h"
#include "timesheet/worktime_pdf.h"

#include <QGuiApplication>

namespace {

void drop_qt_messages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt's own warnings stay off the report's standard error.
std::unique_ptr<QCoreApplication> gui_application(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(drop_qt_messages);
    return std::make_unique<QGuiApplication>(argc, argv);
}

constexpr PdfFunctions FUNCTIONS{write_timesheets, write_work_time_form, gui_application};

} // namespace

extern "C" __attribute__((visibility("default"))) const PdfFunctions* pensumo_pdf_functions() {
    return &FUNCTIONS;
}
