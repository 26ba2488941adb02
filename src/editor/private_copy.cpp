// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_copy.h"

PrivateCopy::PrivateCopy(QByteArrayView bytes, const std::filesystem::path& log_name)
    : name(log_name.filename().native()) {
    const std::optional<std::filesystem::path> safe_place = temporary_place();
    if (!safe_place)
        return;
    place = std::make_unique<HeldFolder>(*safe_place);
    folder = std::make_unique<PrivateFolder>(*place, "pensumo-bearbeiten-");
    if (folder->error() != 0) {
        failure = Fault::system(folder->error());
        return;
    }
    // The file mode creation mask may take bits, never add them: read and
    // write for the owner alone.
    failure = write_whole_file(folder->held(), name, bytes, 0600);
}

std::filesystem::path PrivateCopy::file() const {
    return folder ? folder->path() / name : std::filesystem::path();
}

LogReading PrivateCopy::read_back() const {
    // The edit is checked line by line; its bytes are all it needs.
    return read_log_in(folder->held(), name, BYTES_ONLY);
}
