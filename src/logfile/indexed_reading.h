// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"
#include "tasklog/line_format.h"
#include "tasklog/page_buffer.h"

#include <optional>

struct IndexedReading {
    std::optional<Fault> error;
    // Nothing when the file ended before `size` bytes: another program cut
    // it short meanwhile, and it is to be read again as it is now.
    std::optional<ParsedLog> index;
};

// Reads the first `size` bytes of an open regular file into `bytes` a piece
// at a time and indexes each piece's lines while they are still in the
// processor's cache; a long log in two halves at once, each read by the
// thread that indexes it. Memory refused for the index is an OutOfMemory.
IndexedReading read_and_index(int fd, qint64 size, PageBuffer& bytes);
