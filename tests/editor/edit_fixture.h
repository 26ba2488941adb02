// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// A day's log: a meeting to correct, one past midnight and one running.
inline const QByteArray LOG =
    "2026-12-14|08:02:11|09:14:40|1:12:29|E-Mails|No Image|Stopped\n"
    "2026-12-14|09:15:00|12:10:00|2:55:00|Besprechung|No Image|Stopped\n"
    "2026-12-14|22:40:00|00:25:30|1:45:30|Angebot Müller|No Image|Stopped\n"
    "2026-12-15|08:00:00|||Rückruf|No Image|Running\n";
