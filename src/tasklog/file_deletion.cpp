/*
 * Deletes single files and the regular files directly in a folder, and puts what went wrong into
 * words. Deletions from both paths pass through FileRemover::remove, whose process-wide function
 * can be swapped and reset. Names are converted between QString and filesystem paths at the edges,
 * and failures come back as values, not as error codes.
 */
#include "file_deletion.h"

#include <QFile>

namespace {

// A name that does not exist is no failure.
std::error_code remove_from_disk(const std::filesystem::path& path) {
    std::error_code error;
    // The overload with an error code reports a failed removal there instead of throwing.
    std::filesystem::remove(path, error);
    return error;
}

FileRemover::Remove& current_remove() {
    static FileRemover::Remove remove = remove_from_disk;
    return remove;
}

std::filesystem::path to_path(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

QString to_name(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString describe(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message());
}

} // namespace

std::error_code FileRemover::remove(const std::filesystem::path& path) {
    return current_remove()(path);
}

void FileRemover::set_remove(Remove remove) {
    current_remove() = std::move(remove);
}

void FileRemover::reset_remove() {
    current_remove() = remove_from_disk;
}

std::optional<QString> delete_if_present(const QString& path) {
    // An error code counts as true when it is not zero, so success falls through to the empty
    // result.
    if (const std::error_code failure = FileRemover::remove(to_path(path)))
        return describe(failure);
    return std::nullopt;
}

QString failed_deletion_line(const FailedDeletion& failure) {
    return QStringLiteral("Fehler beim Löschen von %1: %2").arg(failure.path, failure.reason);
}

PictureDeletion delete_picture_files(const QString& folder) {
    PictureDeletion result;
    std::error_code error;
    std::filesystem::directory_iterator entry(to_path(folder), error);
    // A failed increment sets the error and ends the loop; the files deleted before it stay
    // deleted and keep their recorded failures.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        // status() follows a link, so a link counts as what it points to.
        std::error_code unreadable;
        // Folders are passed over, and so is an entry whose status cannot be read, without a
        // recorded failure.
        if (!std::filesystem::is_regular_file(std::filesystem::status(path, unreadable)))
            continue;
        if (const std::error_code failure = FileRemover::remove(path))
            result.failures.append({to_name(path), describe(failure)});
    }
    if (error)
        result.listing_error = describe(error);
    return result;
}
