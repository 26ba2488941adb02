// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Puts /dev/null on standard input, output and error where they are closed,
// as a program started by another may find them. Otherwise the next file
// opened takes their number, and a warning meant for standard error is
// written into the lock file or the log. Call first, before any file is opened.
void open_missing_standard_streams();
