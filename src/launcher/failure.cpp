// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

#include "launcher/launcher_texts.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr auto DIALOG = "pensumo-menu-fehler";

} // namespace

int show_failure(const char* program, const QString& text) {
    const QByteArray line = text.toUtf8();
    std::fprintf(stderr, "%s: %s\n", program, line.constData());
    std::fflush(stderr);
    std::error_code unknown;
    std::filesystem::path dialog = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (!unknown) {
        dialog.replace_filename(DIALOG);
        ::execl(dialog.c_str(), DIALOG, line.constData(), nullptr);
        std::fprintf(stderr, "%s: %s\n", program,
                     launcher_texts::not_started(dialog, qt_error_string(errno)).toUtf8().constData());
    }
    return EXIT_FAILURE;
}
