// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process, for what changes the whole process, and
// returns what it reported.
inline QByteArray in_child(const std::function<QByteArray()>& work) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return "<no pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        QByteArray report;
        try {
            report = work();
        } catch (...) {
            // Caught here, or the exception would unwind into the child's copy of the test run.
            report = "<exception>";
        }
        // A short write counts as failure; _exit skips the exit handlers and stdio buffers
        // inherited from the parent.
        const bool written = ::write(pipe_ends[1], report.data(), report.size()) == report.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    QByteArray report;
    char buffer[4096];
    // Ends once no write end is open, hence the close above. Reading before waitpid keeps a report
    // larger than the pipe from blocking the child forever.
    for (ssize_t count; (count = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, count);
    ::close(pipe_ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return "<child failed>";
    return report;
}
