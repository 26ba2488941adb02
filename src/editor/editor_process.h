// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <filesystem>

struct EditorRun {
    // Interrupted: this program was told to end (a hangup, SIGTERM) while the
    // editor ran; the editor was told the same and has ended.
    enum class Outcome { Ended, NoneFound, NotStarted, Failed, Killed, Interrupted };
    Outcome outcome = Outcome::NoneFound;
    // The command that ran or was tried, without the file.
    QByteArray command;
    // errno for NotStarted, the exit status for Failed, the signal for Killed
    // and Interrupted.
    int number = 0;
};

// Runs the person's editor on `file`, without a shell, and waits for it to
// end: $VISUAL, else $EDITOR, split into words at spaces and tabs, else the
// first of sensible-editor, editor, nano and vi in PATH. Meanwhile Ctrl-C
// and Ctrl-\ reach the editor alone, so that this program can still clean up;
// a hangup or SIGTERM is passed on to the editor and noted.
EditorRun run_editor(const std::filesystem::path& file);

// Ends the program by the signal that interrupted the editor, if one did, as
// a shell expects of a program it hung up; to be called once the private
// copy and the lock are gone.
void end_by_noted_signal();
