#include "log_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The same bound the system puts on a chain of links (ELOOP).
constexpr int MAX_LINK_DEPTH = 40;
// Far more copies than a person can cause in one second; ends the search for a
// free name on a folder where every attempt fails.
constexpr int MAX_BACKUPS_PER_SECOND = 1000;

struct LogFileContent {
    bool exists = false;
    QByteArray bytes;
    std::optional<QString> error;
};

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

// The name that is really replaced when `path` is a chain of links, or nothing
// when the chain does not end.
std::optional<QString> resolved_path(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == MAX_LINK_DEPTH)
            return std::nullopt;
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

// Makes a finished rename survive a power failure. File systems that cannot
// sync a directory answer EINVAL; on them there is nothing more to do.
std::optional<QString> sync_directory(const QString& directory) {
    const int fd =
        ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL)
        return qt_error_string(error);
    return std::nullopt;
}

std::optional<QString> sync_file(QFileDevice& file) {
    if (::fdatasync(file.handle()) != 0)
        return qt_error_string(errno);
    return std::nullopt;
}

} // namespace

LoadedLog load_log_file(const QString& path) {
    LogFileContent content = read_log_file(path);
    LoadedLog loaded;
    loaded.exists = content.exists;
    if (content.error) {
        loaded.error = content.error;
        // A directory or other special file is never replaced by a save.
        loaded.keeps_unloaded_data = QFileInfo(path).isFile();
        return loaded;
    }
    loaded.parsed = parse_log(content.bytes);
    if (loaded.parsed.invalid_line)
        loaded.error = QStringLiteral("Zeile %1 ist kein gültiges UTF-8; sie und alle folgenden "
                                      "Zeilen wurden nicht gelesen.")
                           .arg(*loaded.parsed.invalid_line);
    loaded.keeps_unloaded_data = loaded.error || loaded.parsed.skipped_lines > 0;
    loaded.bytes = std::move(content.bytes);
    return loaded;
}

std::optional<QString> write_log_file(const QString& path, const QByteArray& bytes) {
    const std::optional<QString> target = resolved_path(path);
    if (!target)
        return qt_error_string(ELOOP);
    // Unbuffered, so that a failed write shows here: QSaveFile::commit() does
    // not notice when the flush of its own buffer fails and reports success.
    QSaveFile file(*target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // commit() syncs too, but ignores a failure.
    if (const std::optional<QString> error = sync_file(file)) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    if (const std::optional<QString> error = sync_directory(QFileInfo(*target).absolutePath()))
        return QStringLiteral("Die Datei ist ersetzt, ihr Ordner aber nicht sicher auf dem "
                              "Datenträger: ") +
               *error;
    return std::nullopt;
}

QString backup_file_name(const QString& log_path, const QDateTime& taken, int number) {
    QString name = log_path + QStringLiteral(".bak-") + taken.toString(u"yyyyMMdd-HHmmss");
    if (number > 1)
        name += QStringLiteral("-%1").arg(number);
    return name;
}

BackupCopy keep_backup_copy(const QString& log_path, const QDateTime& now) {
    const LogFileContent source = read_log_file(log_path);
    if (!source.exists)
        return {{}, qt_error_string(ENOENT)};
    if (source.error)
        return {{}, source.error};
    const QByteArray& bytes = source.bytes;

    for (int number = 1; number <= MAX_BACKUPS_PER_SECOND; ++number) {
        QFile copy(backup_file_name(log_path, now, number));
        // NewOnly: an earlier copy of the same name is never replaced.
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (copy.exists() || QFileInfo(copy.fileName()).isSymLink())
                continue;
            return {{}, copy.errorString()};
        }
        std::optional<QString> error;
        if (copy.write(bytes) != bytes.size())
            error = copy.errorString();
        else
            error = sync_file(copy);
        if (!error)
            error = sync_directory(QFileInfo(log_path).absolutePath());
        if (error) {
            copy.remove();
            return {{}, error};
        }
        return {copy.fileName(), std::nullopt};
    }
    return {{}, QStringLiteral("Kein freier Name für die Sicherungskopie.")};
}

std::optional<QString> lock_log_folder(QLockFile& lock) {
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return std::nullopt;
    if (lock.error() == QLockFile::LockFailedError)
        return QStringLiteral("Pensumo ist in diesem Ordner bereits geöffnet. Bitte das offene "
                              "Fenster verwenden.");
    return QStringLiteral("Die Sperrdatei „%1“ konnte nicht angelegt werden.").arg(lock.fileName());
}
