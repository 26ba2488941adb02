// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

// The one way a name becomes a path for the system: in the encoding Qt uses
// for file names, so any name Qt lists can be opened again.
inline std::filesystem::path to_path(const QString& name) {
    return QFile::encodeName(name).toStdString();
}
