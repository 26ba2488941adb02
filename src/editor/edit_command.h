// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/menu_folder.h"

#include <QByteArray>
#include <QList>

inline constexpr int EXIT_DONE = 0;
// The edited text was wrong or discarded; the log stayed as it was.
inline constexpr int EXIT_EDIT_REFUSED = 1;
inline constexpr int EXIT_FAILED = 2;

// The whole of pensumo-bearbeiten: `arguments` as the program receives them,
// its name first, as bytes, since a file name need not be UTF-8. Enters the
// log's folder, holds the log's lock until it returns, writes what happened
// to standard output and error, and asks on standard input when that is a
// terminal.
int run_edit(const QList<QByteArray>& arguments, const MenuFolder& menu);
