// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/parsed_command.h"
#include "command/typed_dates.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <filesystem>
#include <optional>

// What a command line asks pensumo-bearbeiten for.
struct EditRequest {
    enum class Action { Edit, StopRunning, Help, Version };
    Action action = Action::Edit;
    // --datei by the bytes of its value, which need not be UTF-8.
    std::optional<std::filesystem::path> file;
    // For StopRunning: --beenden-um.
    TypedTime stop_at;
};

using ParsedEditRequest = ParsedCommand<EditRequest>;

// `arguments` as the program receives them, its name first, as bytes.
ParsedEditRequest parse_edit_request(const QList<QByteArray>& arguments);
