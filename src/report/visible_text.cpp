// SPDX-License-Identifier: GPL-3.0-or-later
#include "visible_text.h"

namespace {

// Line feed and carriage return count as controls here, so they come out as "\x0a" and "\x0d"
// instead of breaking the line.
bool is_control(char16_t c) {
    return (c < 0x20 && c != u'\t') || (c >= 0x7f && c <= 0x9f);
}

} // namespace

QString visible_text(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!is_control(c.unicode()))
            shown += c;
        else if (c.unicode() < 0x80)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown;
}
