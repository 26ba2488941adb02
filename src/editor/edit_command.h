// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/command_main.h"
#include "command/command_output.h"
#include "logfile/menu_folder.h"

#include <QByteArray>
#include <QList>

// The edited text was wrong or discarded; the log stayed as it was.
inline constexpr int EXIT_EDIT_REFUSED = 1;

// The whole of pensumo-bearbeiten: `arguments` as the program receives them,
// its name first, as bytes, since a file name need not be UTF-8. Enters the
// log's folder, holds the log's lock until it returns, writes what happens
// into `output` as it happens, asks on standard input when that is a
// terminal, and returns its exit code.
int run_edit(const QList<QByteArray>& arguments, const MenuFolder& menu, CommandOutput& output);
