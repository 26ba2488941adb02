// SPDX-License-Identifier: GPL-3.0-or-later
#include "apportion.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

qint64 clamped(Wide value) {
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    return value > most ? most : value < -most ? -most : qint64(value);
}

Wide floor_quotient(Wide numerator, qint64 denominator) {
    const Wide quotient = numerator / denominator;
    return numerator % denominator != 0 && numerator < 0 ? quotient - 1 : quotient;
}

// The remainder a part must reach to be rounded up, and how many parts with
// exactly that remainder are, so that `missing` parts are rounded up.
struct Threshold {
    qint64 remainder = 0;
    qsizetype equal_ones = 0;
};

Threshold threshold(std::vector<qint64> remainders, qsizetype missing) {
    const auto nth = remainders.begin() + (missing - 1);
    std::nth_element(remainders.begin(), nth, remainders.end(), std::greater<>());
    const qint64 remainder = *nth;
    const auto above = std::count_if(remainders.begin(), remainders.end(),
                                     [&](qint64 other) { return other > remainder; });
    return {remainder, missing - qsizetype(above)};
}

} // namespace

qint64 rounded_quotient(Wide numerator, qint64 denominator) {
    const Wide magnitude = numerator < 0 ? -numerator : numerator;
    const Wide quotient = magnitude / denominator + (magnitude % denominator * 2 >= denominator);
    return clamped(numerator < 0 ? -quotient : quotient);
}

QList<qint64> apportion(const QList<Wide>& parts, qint64 denominator, qint64 total) {
    QList<qint64> units;
    units.reserve(parts.size());
    std::vector<qint64> remainders;
    remainders.reserve(std::size_t(parts.size()));
    Wide floors = 0;
    for (const Wide part : parts) {
        const Wide floor = floor_quotient(part, denominator);
        units.append(clamped(floor));
        remainders.push_back(qint64(part - floor * denominator));
        floors += floor;
    }
    const auto rounded_up = std::count_if(remainders.begin(), remainders.end(),
                                          [](qint64 remainder) { return remainder > 0; });
    const qsizetype missing = qsizetype(std::clamp<Wide>(Wide(total) - floors, 0, rounded_up));
    if (missing == 0)
        return units;
    Threshold bar = threshold(remainders, missing);
    for (qsizetype part = 0; part < units.size(); ++part) {
        const qint64 remainder = remainders[std::size_t(part)];
        if (remainder > bar.remainder || (remainder == bar.remainder && bar.equal_ones-- > 0))
            ++units[part];
    }
    return units;
}

QList<qint64> apportion_hundredths(const QList<qint64>& seconds, qint64 total) {
    QList<Wide> parts;
    parts.reserve(seconds.size());
    for (const qint64 part : seconds)
        parts.append(part);
    return apportion(parts, SECONDS_PER_HUNDREDTH, total);
}
