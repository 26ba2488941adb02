// SPDX-License-Identifier: GPL-3.0-or-later
// The log's dated copies: kept beside it, never over one another, and
// found again wherever the log's name leads.
#include "log_target.h"

#include "logfile/file_door.h"
#include "logfile/ownership.h"
#include "logfile/paths.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <system_error>

namespace {

// Far more copies than a person can cause in one second; ends the search for a
// free name on a folder where every attempt fails.
constexpr int MAX_BACKUPS_PER_SECOND = 1000;

// "tasks_log.tmp.bak-20261214-093000" for the first copy of its kind taken in
// that second, then the same name with "-2", "-3", ...
QString dated_file_name(const QString& log_path, const QString& kind, const QDateTime& taken,
                        int number) {
    QString name = log_path + u'.' + kind + u'-' + taken.toString(u"yyyyMMdd-HHmmss");
    if (number > 1)
        name += QStringLiteral("-%1").arg(number);
    return name;
}

} // namespace

BackupCopy keep_backup_copy(const QString& log_path, const QDateTime& now) {
    return keep_backup_copy(log_path, read_log(log_path, BYTES_ONLY), now);
}

BackupCopy keep_backup_copy(const QString& log_path, const LogReading& source,
                            const QDateTime& now) {
    if (!source.exists)
        return {{}, Fault::system(ENOENT)};
    if (!source.read_to_end())
        return {{}, source.error};
    return keep_dated_copy(log_path, QStringLiteral("bak"), source.bytes.view(),
                           source.permissions, now);
}

BackupCopy keep_dated_copy(const QString& log_path, const QString& kind, QByteArrayView bytes,
                           quint32 permissions, const QDateTime& now) {
    const std::filesystem::path log = to_path(log_path);
    const QString log_name = QFile::decodeName(log.filename().c_str());
    const NameChoice names = [&](int number) -> std::optional<std::string> {
        if (number > MAX_BACKUPS_PER_SECOND)
            return std::nullopt;
        return to_path(dated_file_name(log_name, kind, now, number)).native();
    };
    const HeldFolder folder(log.parent_path());
    // Written under a name of its own and given its dated name only once
    // whole, which it takes only where nothing stands yet: an earlier copy
    // is never replaced, a link of that name never followed.
    const WrittenCopy copy =
        write_new_file(folder, names, bytes, mode_t(permissions & 0666),
                       [&](int fd) { give_to_folder_owner(fd, folder_of(log_path)); });
    if (copy.error)
        return {{}, copy.error};
    const qsizetype slash = log_path.lastIndexOf(u'/');
    return {log_path.left(slash + 1) + QFile::decodeName(copy.name.c_str()), std::nullopt};
}

// "KIND-YYYYMMDD-HHMMSS", maybe with "-N": what dated_file_name puts after
// the log's name and a dot, for copies of any kind.
bool dated_copy_suffix(std::string_view suffix) {
    static const QRegularExpression form(QStringLiteral("^[^./-]+-\\d{8}-\\d{6}(-\\d+)?$"));
    return form.match(QString::fromUtf8(suffix.data(), qsizetype(suffix.size()))).hasMatch();
}

namespace {

void add_copies_beside(const std::filesystem::path& log, std::vector<std::filesystem::path>& copies) {
    const std::string copy = log.filename().native() + ".";
    std::error_code unlisted;
    const std::filesystem::path folder = log.has_parent_path() ? log.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder, unlisted)) {
        const std::string name = entry.path().filename().native();
        if (name.starts_with(copy) && dated_copy_suffix(std::string_view(name).substr(copy.size())))
            copies.push_back(entry.path());
    }
}

} // namespace

// A log reached through a link has copies beside the link, which the
// window and the editor keep there, and may have more beside its target.
FilesBesideLog files_beside_log(const QString& log_path) {
    const std::filesystem::path named = to_path(log_path);
    const std::filesystem::path log = to_path(find_log_target(log_path).path);
    FilesBesideLog files{to_path(lock_file_name_for(log_path)), {}};
    add_copies_beside(log, files.copies);
    if (log != named)
        add_copies_beside(named, files.copies);
    return files;
}
