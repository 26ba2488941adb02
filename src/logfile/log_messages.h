// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/log_file.h"

#include <QString>

// What the window says about a backup copy: where it is, or why it is missing
// and that the file stays as it is until one exists. Empty when none was due.
QString backup_note(const BackupCopy& backup);

// The status line after a load without a fault.
QString loaded_status(qsizetype skipped_lines, const BackupCopy& backup);

// Why a save was refused while the copy of a partly loaded file is missing.
QString missing_backup_reason(const BackupCopy& backup);
