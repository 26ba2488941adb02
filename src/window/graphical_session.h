// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>

// Whether Qt's platform has a display to show a window on. Without one, Qt
// ends the program only after the folder's thread has made the lock and the
// picture folder; asked first, a start that cannot show a window makes
// nothing. Platforms that need no display server, such as offscreen, count
// as having one.
bool graphical_session_available(const QProcessEnvironment& environment);
