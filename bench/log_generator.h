// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// A log file's content as years of real use leave it: about twenty entries a
// day with German texts, one in five of them long, and a few entries that were
// never stopped, the last one among them. The same count gives the same bytes.
QByteArray generate_log(qsizetype entries);
