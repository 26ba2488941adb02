// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault.h"

#include <sys/stat.h>

Fault Fault::system(int error_number) {
    Fault fault;
    fault.detail = qt_error_string(error_number);
    return fault;
}

Fault Fault::system(const std::error_code& error) {
    Fault fault;
    fault.detail = QString::fromLocal8Bit(error.message());
    return fault;
}

Fault::Found Fault::found_by(mode_t mode) {
    if (S_ISDIR(mode))
        return Found::Folder;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Found::Device;
    if (S_ISFIFO(mode))
        return Found::Pipe;
    if (S_ISSOCK(mode))
        return Found::Socket;
    if (S_ISLNK(mode))
        return Found::Link;
    return Found::Other;
}

Fault Fault::not_a_file(const QString& name, mode_t mode) {
    Fault fault = of(Kind::NotAFile);
    fault.name = name;
    fault.found = found_by(mode);
    return fault;
}

Fault Fault::too_large(qint64 size) {
    Fault fault = of(Kind::TooLarge);
    fault.number = size;
    return fault;
}
