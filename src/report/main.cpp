// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bericht: totals of Pensumo's log per day or per text.
#include "logfile/standard_streams.h"
#include "report/report_command.h"
#include "tasklog/clock.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool write_all(std::FILE* stream, const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
               std::size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    open_missing_standard_streams();
    QCoreApplication app(argc, argv);
    const ReportResult result =
        run_report(QCoreApplication::arguments(),
                   {Clock::now(), menu_log_folder(QProcessEnvironment::systemEnvironment())});
    write_all(stderr, result.err);
    if (!write_all(stdout, result.out)) {
        std::fprintf(stderr, "%s: Die Ausgabe konnte nicht geschrieben werden: %s\n",
                     REPORT_PROGRAM, std::strerror(errno));
        return EXIT_OUTPUT_FAILED;
    }
    return result.exit_code;
}
