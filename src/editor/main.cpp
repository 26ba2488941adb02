// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-bearbeiten: corrects Pensumo's log in the person's editor, or stops
// its forgotten running entry.
#include "editor/edit_command.h"
#include "editor/editor_process.h"
#include "editor/editor_texts.h"

// The private copy and the lock go as the stack unwinds from a failure that
// ends the program half way; a signal noted while the editor ran ends the
// program once they are gone.
int main(int argc, char* argv[]) {
    return run_command(argc, argv, editor_texts::HALT,
                       [](const QList<QByteArray>& arguments, CommandOutput& output) {
                           const int status = run_edit(arguments, menu_folder(), output);
                           end_by_noted_signal();
                           return status;
                       });
}
