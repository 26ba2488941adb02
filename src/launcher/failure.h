// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A menu shows nobody the standard error, so the text goes to a dialog as
// well: writes "program: text" there, then becomes pensumo-menu-fehler,
// installed beside this program, which shows it. That program alone loads
// the window system, which would cost every start that succeeds more than all
// the rest of one. Returns EXIT_FAILURE only when the dialog cannot start.
int show_failure(const char* program, const QString& text);
// The same for what the person should know after a run that did its work,
// in a note rather than an error: the status is EXIT_SUCCESS either way.
int show_note(const char* program, const QString& text);
