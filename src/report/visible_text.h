// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// A log is anyone's text: an escape sequence in a task could clear the
// terminal's lines and print a total of its own. Control characters other
// than the tab (C0, DEL and C1) are therefore shown as escapes: U+001B as
// "\x1b", U+009B as "\u009b". The log itself is never changed.
QString visible_text(QStringView text);
