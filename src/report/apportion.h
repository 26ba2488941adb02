// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

// Wide enough for a sum of seconds times a rate in cents, which a qint64 may
// not hold.
using Wide = __int128;

inline constexpr qint64 SECONDS_PER_HOUR = 3600;
// A hundredth of an hour, as hours are printed.
inline constexpr qint64 SECONDS_PER_HUNDREDTH = 36;

// numerator / denominator rounded half away from zero, as far as a qint64
// reaches; `denominator` is positive.
qint64 rounded_quotient(Wide numerator, qint64 denominator);

// Whole units for parts given in units of 1/`denominator`, adding up to
// `total`: each part gets its floor or its ceiling, the largest remainders
// their ceilings, equal ones in the parts' order (largest remainder method).
// `total` lies between the sum of the floors and the sum of the ceilings, as
// the rounded sum of the parts or an apportioned unit above them does.
// Linear in the number of parts.
QList<qint64> apportion(const QList<Wide>& parts, qint64 denominator, qint64 total);

// The hundredths of an hour of lines of `seconds` that add up to `total`
// hundredths, the hundredths of their sum or of the line above them.
QList<qint64> apportion_hundredths(const QList<qint64>& seconds, qint64 total);
