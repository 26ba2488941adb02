// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// The interface is German by design, so Qt's own texts (the "Ja" and "Nein"
// of a question) are German whatever the system's locale.
void install_german_translations(QCoreApplication& app);
