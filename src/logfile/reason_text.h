// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A reason as the system or storage gives it, which comes without a full
// stop, ended like a sentence for a message that goes on after it.
inline QString as_sentence(const QString& reason) {
    if (reason.isEmpty() || reason.endsWith(u'.') || reason.endsWith(u'!') || reason.endsWith(u'?'))
        return reason;
    return reason + u'.';
}

// A reason inside a sentence, as in parentheses: without a full stop of its
// own, which storage's longer words end in.
inline QString as_clause(const QString& reason) {
    return reason.endsWith(u'.') ? reason.chopped(1) : reason;
}
