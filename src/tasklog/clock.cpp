// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

namespace {
// Built on the first call, so a static initialiser elsewhere can already ask for the time.
std::function<QDateTime()>& source() {
    static std::function<QDateTime()> current = &QDateTime::currentDateTime;
    return current;
}
} // namespace

QDateTime Clock::now() {
    return source()();
}

// Holds for the whole process until reset_source() or another call.
void Clock::set_source(std::function<QDateTime()> new_source) {
    source() = std::move(new_source);
}

void Clock::reset_source() {
    source() = &QDateTime::currentDateTime;
}
