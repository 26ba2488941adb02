#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct LogFileContent {
    bool exists = false;
    QByteArray bytes;
    // The system's description of why the file could not be read.
    std::optional<QString> error;
};

LogFileContent read_log_file(const QString& path);

// Replaces the file's content as a whole, or leaves the old content untouched
// and returns the system's description of what failed.
std::optional<QString> write_log_file(const QString& path, const QByteArray& bytes);
