// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <filesystem>

struct EditorRun {
    enum class Outcome { Ended, NoneFound, NotStarted, Failed, Killed };
    Outcome outcome = Outcome::NoneFound;
    // The command that ran or was tried, without the file.
    QByteArray command;
    // errno for NotStarted, the exit status for Failed, the signal for Killed.
    int number = 0;
};

// Runs the person's editor on `file`, without a shell, and waits for it to
// end: $VISUAL, else $EDITOR, split into words at spaces and tabs, else the
// first of sensible-editor, editor, nano and vi in PATH. Meanwhile Ctrl-C
// and Ctrl-\ reach the editor alone, so that this program can still clean up.
EditorRun run_editor(const std::filesystem::path& file);
