// SPDX-License-Identifier: GPL-3.0-or-later
// When a long log is read while the window starts: with four processors or
// more for the process, and from 32 MiB on.
#pragma once

#include <QByteArray>
#include <sched.h>

inline int usable_processors() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    return sched_getaffinity(0, sizeof(usable), &usable) == 0 ? CPU_COUNT(&usable) : 0;
}

inline constexpr int PROCESSORS_FOR_EARLY_READING = 4;
inline constexpr qsizetype EARLY_READING_BYTES = qsizetype(32) << 20;

// Lines of `line` enough to be read early, and the lines themselves.
inline qsizetype early_read_lines(const QByteArray& line) {
    return EARLY_READING_BYTES / line.size() + 1;
}
