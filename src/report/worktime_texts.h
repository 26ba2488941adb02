// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/worktime_rules.h"

#include <QDate>
#include <QString>

// The working-time record's words.

// "9:40", or "9:40:30" where seconds remain; "-1:15" below zero.
QString work_clock(qint64 seconds);
// A note of the day `day` in plain German with its figures: "9:40
// Arbeitszeit, 30 Minuten Pause (ab 9 Stunden 45 Minuten)".
QString work_note_text(const WorkNote& note, QDate day);
// "Urlaub", "Krank".
QString absence_name(Absence absence);
