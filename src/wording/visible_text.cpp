// SPDX-License-Identifier: GPL-3.0-or-later
#include "visible_text.h"

#include "tasklog/lines.h"

namespace {

// Control characters, and the two noncharacters no XML may hold, which would
// leave a workbook unreadable.
bool shown_as_escape(QChar c) {
    return is_control_character(c) || c.unicode() == 0xfffe || c.unicode() == 0xffff;
}

} // namespace

bool is_control_character(QChar c) {
    const char16_t code = c.unicode();
    return (code < 0x20 && code != u'\t') || (code >= 0x7f && code <= 0x9f);
}

QString visible_text(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!shown_as_escape(c))
            shown += c;
        else if (c.unicode() < 0x80)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

QString visible_bytes(QByteArrayView bytes) {
    QString shown;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = valid_sequence_length(bytes, at);
        if (length > 0) {
            shown += visible_text(QString::fromUtf8(bytes.sliced(at, length)));
            at += length;
        } else {
            shown += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes[at]), 2, 16,
                                                 QLatin1Char('0'));
            ++at;
        }
    }
    return shown;
}

QString visible_path(const std::filesystem::path& path) {
    return visible_bytes(QByteArrayView(path.native().data(), qsizetype(path.native().size())));
}

QString visible_absolute_path(const std::filesystem::path& path) {
    std::error_code no_current_folder;
    const std::filesystem::path absolute = std::filesystem::absolute(path, no_current_folder);
    return visible_path(no_current_folder ? path : absolute.lexically_normal());
}
