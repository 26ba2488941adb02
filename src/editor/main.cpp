// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bearbeiten: corrects Pensumo's log in the person's editor, or stops
// its forgotten running entry.
#include "editor/edit_command.h"
#include "editor/editor_process.h"
#include "editor/editor_texts.h"
#include "logfile/standard_streams.h"

#include <QCoreApplication>
#include <cstdio>
#include <new>

namespace {

int edit(int argc, char* argv[]) {
    // Before QCoreApplication, which decodes them and may take some for itself.
    QList<QByteArray> arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QByteArray(argv[index]);
    QCoreApplication app(argc, argv);
    const int status = run_edit(arguments, menu_folder());
    end_by_noted_signal();
    return status;
}

} // namespace

// A failure that ends the program half way ends it with a message; the
// private copy and the lock go as the stack unwinds.
int main(int argc, char* argv[]) {
    open_missing_standard_streams();
    try {
        return edit(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, editor_texts::OUT_OF_MEMORY, editor_texts::PROGRAM);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, editor_texts::ABORTED, editor_texts::PROGRAM, failure.what());
    }
    return EXIT_FAILED;
}
