// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <functional>

// The local wall clock. Tests replace its source to pin readings.
class Clock {
public:
    static QDateTime now();
    static void set_source(std::function<QDateTime()> source);
    static void reset_source();
};
