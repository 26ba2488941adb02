// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_output.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty view may hold no pointer, which fwrite must not be given.
bool write_all(std::FILE* stream, QByteArrayView bytes) {
    return (bytes.isEmpty() || std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stream) ==
                                   std::size_t(bytes.size())) &&
           std::fflush(stream) == 0;
}

} // namespace

bool StandardOutput::out(QByteArrayView bytes) {
    return write_all(stdout, bytes);
}

void StandardOutput::err(QByteArrayView bytes) {
    write_all(stderr, bytes);
}

bool StandardOutput::out_kept() {
    struct stat status {};
    const int descriptor = ::fileno(stdout);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    return ::fdatasync(descriptor) == 0;
}

bool RecordedOutput::out(QByteArrayView bytes) {
    out_bytes += bytes;
    return true;
}

void RecordedOutput::err(QByteArrayView bytes) {
    err_bytes += bytes;
}
