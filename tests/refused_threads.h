// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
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
    enum Exit { Done, Failed, NotRefused, Thrown };
    const pid_t child = ::fork();
    if (child == 0) {
        if (!refuse_new_threads())
            ::_exit(NotRefused);
        try {
            ::_exit(work() ? Done : Failed);
        } catch (...) {
            ::_exit(Thrown);
        }
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return QStringLiteral("the child did not end by itself");
    switch (WEXITSTATUS(status)) {
    case Done:
        return {};
    case Failed:
        return QStringLiteral("wrong result");
    case NotRefused:
        return QStringLiteral("threads were not refused");
    default:
        return QStringLiteral("an exception ended the work");
    }
}
