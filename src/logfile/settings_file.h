// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"

#include <QByteArray>
#include <filesystem>
#include <optional>

// A few lines typed by hand; a larger file is not the report's settings, and
// reading it whole would only cost memory.
inline constexpr qint64 MAX_SETTINGS_BYTES = 64 * 1024;

// The report's settings: $XDG_CONFIG_HOME/pensumo/bericht.conf when that
// variable holds an absolute path, else $HOME/.config/pensumo/bericht.conf;
// nothing without an absolute HOME. `home` and `config_home` as getenv gives
// them: null when unset.
std::optional<std::filesystem::path> settings_file(const char* home, const char* config_home);
// From this process's environment.
std::optional<std::filesystem::path> settings_file();

struct SettingsFileContent {
    // A missing file, or one in a missing folder, is no fault: most people
    // have none.
    bool exists = false;
    QByteArray bytes;
    std::optional<Fault> error;
};

// Only a regular file is read, or a link that ends in one where links are
// trusted (dotfile managers keep settings as links); a pipe or device is
// never opened, so nothing blocks or acts on the read.
SettingsFileContent read_settings_file(const std::filesystem::path& path);
