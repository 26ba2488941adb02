#include "log_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

LogFileContent read_log_file(const QString& path) {
    LogFileContent content;
    const QFileInfo info(path);
    content.exists = info.exists() || info.isSymLink();
    if (!content.exists)
        return content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = file.errorString();
        return content;
    }
    content.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        content.error = file.errorString();
    return content;
}

std::optional<QString> write_log_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
