// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_record.h"

#include "launcher/launcher_texts.h"
#include "logfile/log_file.h"
#include "logfile/paths.h"
#include "wording/wording.h"

#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>

namespace {

constexpr qint64 NS_PER_SECOND = 1'000'000'000;

// By its name in the current folder, as a path that is not UTF-8 does not
// pass through QFile whole.
std::optional<QByteArray> sha256_of(const QString& name) {
    QFile workbook(name);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!workbook.open(QIODevice::ReadOnly) || !hash.addData(&workbook))
        return std::nullopt;
    return hash.result().toHex();
}

} // namespace

WorkbookRecord::WorkbookRecord(std::filesystem::path reports_folder)
    : folder(std::move(reports_folder)) {
    QFile record(QString::fromLatin1(launcher_texts::WORKBOOK_RECORD));
    if (!record.open(QIODevice::ReadOnly))
        return;
    // A line that is not whole is no record of its name.
    while (!record.atEnd()) {
        QByteArray line = record.readLine();
        if (!line.endsWith('\n'))
            continue;
        line.chop(1);
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 4)
            continue;
        bool size_read = false;
        bool time_read = false;
        const Stamp stamp{fields[0].toLongLong(&size_read), fields[1].toLongLong(&time_read),
                          fields[2]};
        if (size_read && time_read)
            stamps.insert(QString::fromUtf8(fields.mid(3).join(' ')), stamp);
    }
}

std::filesystem::path WorkbookRecord::path() const {
    return folder / launcher_texts::WORKBOOK_RECORD;
}

std::optional<WorkbookRecord::Stamp> WorkbookRecord::status_of(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Stamp{
        status.st_size, status.st_mtim.tv_sec * NS_PER_SECOND + status.st_mtim.tv_nsec, {}};
}

bool WorkbookRecord::wrote(const QString& name) const {
    const auto recorded = stamps.constFind(name);
    if (recorded == stamps.cend())
        return false;
    const std::filesystem::path file = folder / to_path(name);
    // The checksum reads the whole workbook, so only once size and time agree.
    const std::optional<Stamp> found = status_of(file);
    return found && found->size == recorded->size && found->modified_ns == recorded->modified_ns &&
           sha256_of(name) == recorded->sha256;
}

std::optional<QString> WorkbookRecord::remember(const QString& name) {
    std::optional<Stamp> written = status_of(folder / to_path(name));
    const std::optional<QByteArray> sha256 = sha256_of(name);
    if (!written || !sha256)
        return launcher_texts::NOT_READ_BACK;
    written->sha256 = *sha256;
    stamps.removeIf([this](const auto& entry) {
        std::error_code unknown;
        return !std::filesystem::exists(
            std::filesystem::symlink_status(folder / to_path(entry.key()), unknown));
    });
    stamps.insert(name, *written);
    QByteArray lines;
    for (auto stamp = stamps.cbegin(); stamp != stamps.cend(); ++stamp)
        lines += QByteArray::number(stamp->size) + ' ' + QByteArray::number(stamp->modified_ns) +
                 ' ' + stamp->sha256 + ' ' + stamp.key().toUtf8() + '\n';
    // Written beside its place, synced and renamed there.
    if (const std::optional<Fault> error =
            write_log_file(QString::fromLatin1(launcher_texts::WORKBOOK_RECORD), lines))
        return wording::fault(*error);
    return std::nullopt;
}
