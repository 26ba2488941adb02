// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_main.h"

#include "logfile/standard_streams.h"

#include <QCoreApplication>
#include <cstdio>
#include <new>

namespace {

int run(int argc, char* argv[], const CommandBody& body, const ApplicationMaker& make_application) {
    QList<QByteArray> arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QByteArray(argv[index]);
    const std::unique_ptr<QCoreApplication> app =
        make_application ? make_application(arguments, argc, argv)
                         : std::make_unique<QCoreApplication>(argc, argv);
    StandardOutput output;
    return body(arguments, output);
}

} // namespace

// The messages need no memory of their own.
int run_command(int argc, char* argv[], const HaltTexts& halt, const CommandBody& body,
                const ApplicationMaker& make_application) {
    open_missing_standard_streams();
    try {
        return run(argc, argv, body, make_application);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, halt.out_of_memory, halt.program);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, halt.aborted, halt.program, failure.what());
    } catch (...) {
        std::fprintf(stderr, halt.aborted_unknown, halt.program);
    }
    return EXIT_FAILED;
}
