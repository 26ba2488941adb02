// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include <QMessageBox>

namespace {

MessageBoxPreset* active_preset = nullptr;

const QString WARNING_TITLE = QStringLiteral("Warnung");
const QString ERROR_TITLE = QStringLiteral("Fehler");
const QString QUESTION_TITLE = QStringLiteral("Bestätigen");

bool recorded(const QString& title, const QString& text) {
    if (!active_preset)
        return false;
    active_preset->shown.append({title, text});
    return true;
}

} // namespace

MessageBoxPreset::MessageBoxPreset(QList<bool> preset_answers)
    : answers(std::move(preset_answers)) {
    active_preset = this;
}

MessageBoxPreset::~MessageBoxPreset() {
    active_preset = nullptr;
}

namespace message_box {

void warning(QWidget* parent, const QString& text) {
    if (!recorded(WARNING_TITLE, text))
        QMessageBox::warning(parent, WARNING_TITLE, text);
}

void error(QWidget* parent, const QString& text) {
    if (!recorded(ERROR_TITLE, text))
        QMessageBox::critical(parent, ERROR_TITLE, text);
}

bool confirm(QWidget* parent, const QString& text) {
    if (recorded(QUESTION_TITLE, text))
        return !active_preset->answers.isEmpty() && active_preset->answers.takeFirst();
    return QMessageBox::question(parent, QUESTION_TITLE, text) == QMessageBox::Yes;
}

} // namespace message_box
