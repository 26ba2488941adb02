// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/menu_folder.h"

#include <QString>
#include <filesystem>

// Every text the menu's launcher shows. The folder's rule reports what is
// wrong; these words say it to the person who chose Pensumo in the menu.
namespace launcher_texts {

inline constexpr auto LAUNCHER = "pensumo-menu";
// Named in the dialog's title bar beside "Fehler".
inline const QString PROGRAM = QStringLiteral("Pensumo");

QString usage();
QString no_folder(MenuFolder::Missing missing);
QString folder_not_made(const FolderFailure& failure);
QString folder_not_entered(const std::filesystem::path& folder, const QString& reason);
QString not_started(const std::filesystem::path& program, const QString& reason);

} // namespace launcher_texts
