// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations.h"

#include "window/texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// QTranslator maps the file rather than reading it: about 0.3 ms at start-up,
// less than reading it into memory first, and too little to put off until the
// first dialog or context menu.
void install_german_translations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         directory))
        app.installTranslator(translator);
    else
        qWarning("%s", qUtf8Printable(texts::translations_missing(directory)));
}
