// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"

#include <QString>
#include <filesystem>
#include <optional>

// A new name, a rename or a deletion survives a power cut only once its
// folder is synced. Both return what failed.
std::optional<Fault> sync_folder(const QString& folder);
std::optional<Fault> sync_folder(const std::filesystem::path& folder);
// The same for a folder already open.
std::optional<Fault> sync_open_folder(int fd);
