// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/command_output.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <functional>
#include <memory>

// What every command-line program of Pensumo ends with: 0 when it did what
// it was asked, 2 for a wrong command line or a failure; 1 means what each
// program's help says.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_FAILED = 2;

// What a program prints when a failure ends it half way, for printf alone,
// as they are written when memory may have run out: each begins with "%s"
// for the program's name, `aborted` has a second for the failure's words.
struct HaltTexts {
    const char* program;
    const char* out_of_memory;
    const char* aborted;
    const char* aborted_unknown;
};

// A program's arguments as bytes, its name first, since a file name need not
// be UTF-8, and where it prints.
using CommandBody = std::function<int(const QList<QByteArray>& arguments, CommandOutput& output)>;
// The application a program runs in, chosen by its arguments; nothing for Qt
// Core's.
using ApplicationMaker = std::function<std::unique_ptr<QCoreApplication>(
    const QList<QByteArray>& arguments, int& argc, char** argv)>;

// The whole of a command-line program's main around `body`: standard streams
// that exist, the arguments taken before QCoreApplication decodes them and
// takes some for itself, and a failure that ends the program half way, such
// as memory or a thread the system refuses, ended with a message instead of
// an abort, with EXIT_FAILED.
int run_command(int argc, char* argv[], const HaltTexts& halt, const CommandBody& body,
                const ApplicationMaker& make_application = nullptr);
