// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/date_range.h"

#include <QString>

// The range in German for the head of a report: "Montag, 14.12.2026",
// "14.12.2026 bis 20.12.2026 (KW 51/2026)", "ab 01.01.2000", ...
QString describe_range(const ReportRange& range);
