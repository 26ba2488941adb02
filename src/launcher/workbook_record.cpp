// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_record.h"

#include "launcher/launcher_texts.h"
#include "logfile/paths.h"
#include "wording/wording.h"

#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>

namespace {

constexpr qint64 NS_PER_SECOND = 1'000'000'000;

} // namespace

std::optional<QByteArray> WorkbookRecord::sha256_of(const QString& name) const {
    const OpenedFile opened(here, to_path(name).native());
    QFile workbook;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (opened.error() || opened.missing() ||
        !workbook.open(opened.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) ||
        !hash.addData(&workbook))
        return std::nullopt;
    return hash.result().toHex();
}

WorkbookRecord::WorkbookRecord(std::filesystem::path reports_folder)
    : folder(std::move(reports_folder)) {
    const SmallFile record = read_small_file(here, launcher_texts::WORKBOOK_RECORD, MAX_RECORD_BYTES);
    refusal = record.error;
    QList<QByteArray> lines = record.bytes.split('\n');
    // What follows the last line feed is no whole line, and no record of its
    // name.
    lines.removeLast();
    for (const QByteArray& line : lines) {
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
    if (const std::optional<Fault> error =
            write_whole_file(here, launcher_texts::WORKBOOK_RECORD, lines, 0666))
        return wording::fault(*error);
    return std::nullopt;
}
