// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and watches the X server from outside until the program
// maps its top-level window, so the same observer times every program alike.
// Prints the milliseconds from launch to mapped window, the program's peak
// resident memory in KiB once it has gone idle after mapping, and the
// milliseconds from launch to its last use of the processor before that.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto MAP_TIMEOUT = 120s;
// After mapping, the first paint and whatever follows it must have settled
// before the peak memory is read.
// A text field's cursor first blinks half a second after the map, so
// a window is taken as settled after 100 ms without work.
constexpr auto IDLE_SAMPLE = 1ms;
constexpr auto QUIET = 100ms;
constexpr auto IDLE_TIMEOUT = 10s;

long window_pid(Display* display, Window window) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// Waits until a top-level window of `child` is mapped; false on timeout.
bool wait_for_map(Display* display, pid_t child) {
    const auto deadline = SteadyClock::now() + MAP_TIMEOUT;
    while (SteadyClock::now() < deadline) {
        siginfo_t exited{};
        if (waitid(P_PID, child, &exited, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            exited.si_pid == child)
            return false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                window_pid(display, event.xmap.window) == child)
                return true;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 100);
    }
    return false;
}

// The kernel's clock of the processor time used by all of the program's
// threads, to the nanosecond; /proc's counters move in 10 ms steps only.
std::chrono::nanoseconds processor_time(clockid_t clock) {
    timespec used{};
    if (clock_gettime(clock, &used) != 0)
        return std::chrono::nanoseconds::min();
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Returns when the program last used the processor: with a long log, the
// moment its whole table is in.
SteadyClock::time_point wait_until_idle(pid_t pid) {
    clockid_t clock{};
    if (clock_getcpuclockid(pid, &clock) != 0)
        return SteadyClock::now();
    const auto deadline = SteadyClock::now() + IDLE_TIMEOUT;
    auto last = processor_time(clock);
    auto last_busy = SteadyClock::now();
    while (SteadyClock::now() - last_busy < QUIET && SteadyClock::now() < deadline) {
        std::this_thread::sleep_for(IDLE_SAMPLE);
        const auto now = processor_time(clock);
        if (now != last)
            last_busy = SteadyClock::now();
        last = now;
    }
    return last_busy;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: launch_watch PROGRAMM [ARGUMENTE…]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "launch_watch: keine Verbindung zum X-Server\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto launched = SteadyClock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("launch_watch");
        _exit(127);
    }
    const bool mapped = wait_for_map(display, child);
    const auto map_time = SteadyClock::now() - launched;
    const auto settle_time = (mapped ? wait_until_idle(child) : SteadyClock::now()) - launched;
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    XCloseDisplay(display);
    if (!mapped) {
        std::fprintf(stderr, "launch_watch: %s hat kein Fenster gezeigt\n", argv[1]);
        return 1;
    }
    const auto milliseconds = [](auto span) {
        return std::chrono::duration<double, std::milli>(span).count();
    };
    std::printf("%.1f %ld %.1f\n", milliseconds(map_time), usage.ru_maxrss,
                milliseconds(settle_time));
    return 0;
}
