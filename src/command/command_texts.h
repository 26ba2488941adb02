// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/command_line.h"

#include <QString>

// The words every command-line program of Pensumo says of a wrong command
// line, in one place. What the user wrote is shown with its escapes.
namespace command_texts {

// Why the scanner stopped: an unknown option, a value missing or given to
// an option that takes none.
QString scan_error(const CommandLineError& error);
QString unknown_option(const QString& option);
QString missing_value(const QString& option);

// An argument where none is taken, or an option given more than once.
QString unexpected_argument(const QByteArray& argument);
QString given_twice(const QString& option);

// The line after a wrong command line: "Hilfe mit „pensumo-bericht --help“."
QString help_hint(const char* program);

} // namespace command_texts
