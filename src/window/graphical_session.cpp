// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphical_session.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Without WAYLAND_DISPLAY, Qt's Wayland plugin connects to "wayland-0".
bool wayland_reachable(const QProcessEnvironment& environment) {
    if (!environment.value(u"WAYLAND_DISPLAY"_s).isEmpty())
        return true;
    const QString runtime = environment.value(u"XDG_RUNTIME_DIR"_s);
    return !runtime.isEmpty() && QFileInfo::exists(runtime + u"/wayland-0"_s);
}

} // namespace

bool graphical_session_available(const QProcessEnvironment& environment) {
    const bool x11 = !environment.value(u"DISPLAY"_s).isEmpty();
    const QString platforms = environment.value(u"QT_QPA_PLATFORM"_s);
    if (platforms.isEmpty())
        return x11 || wayland_reachable(environment);
    // Qt tries the platforms in turn; a platform's options follow a colon.
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0);
        if (name == u"xcb"                ? x11
            : name.startsWith(u"wayland") ? wayland_reachable(environment)
                                          : true)
            return true;
    }
    return false;
}
