// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/log_file.h"

#include <QByteArray>
#include <QString>
#include <cstdio>

// The child of a test that kills saves at random: says "saving" once it is
// ready, then writes the two tables to the log in turn until it is killed.
// The crash test's helper and the bench's many more kills both run it.
[[noreturn]] inline void save_loop(const QString& log, const QByteArray& first,
                                   const QByteArray& second) {
    const QByteArray* const tables[] = {&first, &second};
    std::printf("saving\n");
    std::fflush(stdout);
    for (int turn = 0;; turn = 1 - turn) {
        if (const std::optional<Fault> error = write_log_file(log, *tables[turn]))
            qFatal("save failed: %s", qPrintable(error->detail));
    }
}
