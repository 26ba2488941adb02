// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_process.h"

#include <QList>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// What the terminal sends the whole foreground group is ignored while the
// editor runs, as system() does.
constexpr int PASSED_SIGNALS[] = {SIGINT, SIGQUIT};
// A hangup or SIGTERM, which would end this program at once and leave the
// private copy behind, only interrupts the wait for the editor.
constexpr int ENDING_SIGNALS[] = {SIGHUP, SIGTERM};
volatile std::sig_atomic_t noted_signal = 0;

extern "C" void note_signal(int signal_number) {
    noted_signal = signal_number;
}

// `handler` for each of the signals `numbers` while it lives; then what was
// there before.
template <std::size_t COUNT>
class SignalHandlers {
public:
    SignalHandlers(const int (&numbers)[COUNT], void (*handler)(int))
        : numbers(numbers) {
        struct sigaction action {};
        action.sa_handler = handler;
        for (std::size_t at = 0; at < COUNT; ++at)
            ::sigaction(numbers[at], &action, &before[at]);
    }
    ~SignalHandlers() {
        for (std::size_t at = 0; at < COUNT; ++at)
            ::sigaction(numbers[at], &before[at], nullptr);
    }
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;

private:
    const int (&numbers)[COUNT];
    struct sigaction before[COUNT] {};
};

// errno, or 0 with the child's `pid`. The child takes the signals' defaults.
int spawn(const QList<QByteArray>& words, pid_t& pid) {
    std::vector<char*> argv;
    for (const QByteArray& word : words)
        argv.push_back(const_cast<char*>(word.constData()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    ::sigemptyset(&defaults);
    for (const int passed : PASSED_SIGNALS)
        ::sigaddset(&defaults, passed);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    return error;
}

// A noted signal goes on to the editor once, so that it ends too.
EditorRun wait_for(pid_t pid, const QByteArray& command) {
    int status = 0;
    bool passed_on = false;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        if (noted_signal && !passed_on)
            passed_on = ::kill(pid, noted_signal) == 0;
    }
    if (noted_signal)
        return {EditorRun::Outcome::Interrupted, command, noted_signal};
    if (WIFSIGNALED(status))
        return {EditorRun::Outcome::Killed, command, WTERMSIG(status)};
    if (WEXITSTATUS(status) != 0)
        return {EditorRun::Outcome::Failed, command, WEXITSTATUS(status)};
    return {EditorRun::Outcome::Ended, command, 0};
}

// The words of $VISUAL or else $EDITOR; none when neither names anything.
QList<QByteArray> chosen_command() {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const QByteArray value = qgetenv(variable).simplified();
        if (!value.isEmpty())
            return value.split(' ');
    }
    return {};
}

EditorRun run(QList<QByteArray> words, const std::filesystem::path& file) {
    const QByteArray command = words.join(' ');
    words.append(QByteArray::fromStdString(file.native()));
    pid_t pid = 0;
    if (const int error = spawn(words, pid))
        return {EditorRun::Outcome::NotStarted, command, error};
    return wait_for(pid, command);
}

} // namespace

EditorRun run_editor(const std::filesystem::path& file) {
    const SignalHandlers passed(PASSED_SIGNALS, SIG_IGN);
    const SignalHandlers noted(ENDING_SIGNALS, note_signal);
    const QList<QByteArray> chosen = chosen_command();
    if (!chosen.isEmpty())
        return run(chosen, file);
    for (const char* fallback : {"sensible-editor", "editor", "nano", "vi"}) {
        const EditorRun ran = run({fallback}, file);
        if (ran.outcome != EditorRun::Outcome::NotStarted || ran.number != ENOENT)
            return ran;
    }
    return {};
}

void end_by_noted_signal() {
    if (!noted_signal)
        return;
    std::signal(noted_signal, SIG_DFL);
    std::raise(noted_signal);
}
