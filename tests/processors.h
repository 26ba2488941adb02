// SPDX-License-Identifier: GPL-3.0-or-later
// How many processors a test's threads may use: with four or more, a long
// log is read while the window starts.
#pragma once

#include <sched.h>

inline int usable_processors() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    return sched_getaffinity(0, sizeof(usable), &usable) == 0 ? CPU_COUNT(&usable) : 0;
}

inline constexpr int PROCESSORS_FOR_EARLY_READING = 4;

// Holds this thread, and the threads it starts meanwhile, to two processors:
// too few to read a long log while the window starts, so that its newest
// rows come first.
class OnTwoProcessors {
public:
    OnTwoProcessors() {
        CPU_ZERO(&all);
        sched_getaffinity(0, sizeof(all), &all);
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++cpu)
            if (CPU_ISSET(cpu, &all))
                CPU_SET(cpu, &two);
        sched_setaffinity(0, sizeof(two), &two);
    }
    ~OnTwoProcessors() { sched_setaffinity(0, sizeof(all), &all); }
    OnTwoProcessors(const OnTwoProcessors&) = delete;
    OnTwoProcessors& operator=(const OnTwoProcessors&) = delete;

private:
    cpu_set_t all;
};

