// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "in_child.h"

#include <QString>
#include <functional>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

// Leaves this process no room for another thread, as a process limit or a
// container's pids limit does; for a forked child, as there is no way back.
// Root is not bound by the limit, so it first becomes nobody. True when a
// thread was indeed refused.
inline bool refuse_new_threads() {
    if (::geteuid() == 0 && ::setuid(65534) != 0)
        return false;
    const rlimit one{1, 1};
    if (::setrlimit(RLIMIT_NPROC, &one) != 0)
        return false;
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error&) {
        return true;
    }
}

// Runs `work` in a child that may start no thread, and tells what became of
// it: the empty text when `work` returned true, otherwise what went wrong.
inline QString without_threads(const std::function<bool()>& work) {
    return QString::fromUtf8(in_child([&] {
        if (!refuse_new_threads())
            return QByteArray("threads were not refused");
        return work() ? QByteArray() : QByteArray("wrong result");
    }));
}
