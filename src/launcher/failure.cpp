// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

#include "launcher/launcher_texts.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr auto DIALOG = "pensumo-menu-fehler";

enum class Dialog { Failure, Note };

int show_in_dialog(const char* program, const QString& text, Dialog kind) {
    const QByteArray line = text.toUtf8();
    std::fprintf(stderr, "%s: %s\n", program, line.constData());
    std::fflush(stderr);
    const int status = kind == Dialog::Note ? EXIT_SUCCESS : EXIT_FAILURE;
    std::error_code unknown;
    std::filesystem::path dialog = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown)
        return status;
    dialog.replace_filename(DIALOG);
    std::vector<const char*> arguments{DIALOG};
    if (kind == Dialog::Note)
        arguments.push_back(launcher_texts::NOTE_OPTION);
    arguments.insert(arguments.end(), {line.constData(), nullptr});
    ::execv(dialog.c_str(), const_cast<char* const*>(arguments.data()));
    std::fprintf(stderr, "%s: %s\n", program,
                 launcher_texts::not_started(dialog, qt_error_string(errno)).toUtf8().constData());
    return status;
}

} // namespace

int show_failure(const char* program, const QString& text) {
    return show_in_dialog(program, text, Dialog::Failure);
}

int show_note(const char* program, const QString& text) {
    return show_in_dialog(program, text, Dialog::Note);
}
