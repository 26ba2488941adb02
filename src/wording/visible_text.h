// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <filesystem>

// A log is anyone's text: an escape sequence in a task could clear the
// terminal's lines and print a total of its own. Control characters other
// than the tab (C0, DEL and C1) are therefore shown as escapes: U+001B as
// "\x1b", U+009B as "\u009b". So are U+FFFE and U+FFFF, which are no
// characters and which a workbook's XML cannot hold: "\uffff". The log itself
// is never changed.
QString visible_text(QStringView text);
// A control character that visible_text shows as an escape: C0 but the tab,
// DEL or C1.
bool is_control_character(QChar c);

// Bytes that may not be UTF-8, such as a file name: valid characters as
// visible_text shows them, every byte that is no part of one as "\xe4".
QString visible_bytes(QByteArrayView bytes);
QString visible_path(const std::filesystem::path& path);
// The same from the root, as messages name a file: a relative path made
// absolute against the working folder, where there is one.
QString visible_absolute_path(const std::filesystem::path& path);
