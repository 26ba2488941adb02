// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bericht: totals of Pensumo's log per day or per text.
#include "logfile/menu_folder.h"
#include "logfile/settings_file.h"
#include "logfile/standard_streams.h"
#include "report/report_command.h"
#include "report/report_texts.h"
#include "tasklog/clock.h"
#include "timesheet/timesheet_writer.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool write_all(std::FILE* stream, const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
               std::size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}

// A report redirected into a file counts as written once it is on the disk:
// a full disk or a failing device may show only at the sync.
bool reaches_the_disk(std::FILE* stream) {
    struct stat status {};
    const int descriptor = ::fileno(stream);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    return ::fdatasync(descriptor) == 0;
}

int run(int argc, char* argv[]) {
    // Before QCoreApplication, which decodes them and may take some for itself.
    QList<QByteArray> arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QByteArray(argv[index]);
    const std::unique_ptr<QCoreApplication> app = report_application(arguments, argc, argv);
    const ReportResult result =
        run_report(arguments, {Clock::now(), menu_folder(), settings_file(), write_timesheets});
    write_all(stderr, result.err);
    if (!write_all(stdout, result.out) || !reaches_the_disk(stdout)) {
        std::fprintf(stderr, report_texts::OUTPUT_FAILED, report_texts::PROGRAM,
                     std::strerror(errno));
        return EXIT_OUTPUT_FAILED;
    }
    return result.exit_code;
}

} // namespace

// A failure that ends the report half way, such as memory or a thread the
// system refuses, ends it with a message instead of an abort. The messages
// need no memory of their own.
int main(int argc, char* argv[]) {
    open_missing_standard_streams();
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, report_texts::OUT_OF_MEMORY, report_texts::PROGRAM);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, report_texts::ABORTED, report_texts::PROGRAM, failure.what());
    } catch (...) {
        std::fprintf(stderr, report_texts::ABORTED_UNKNOWN, report_texts::PROGRAM);
    }
    return EXIT_USAGE_OR_FILE;
}
