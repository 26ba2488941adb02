// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include "window/texts.h"

#include <QMessageBox>

namespace {

// Points to the preset now in force, or is null while dialogs really show. It owns nothing: a
// preset sets it in its constructor and clears it in its destructor, so the preset must stay at
// one address meanwhile.
MessageBoxPreset* active_preset = nullptr;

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
    if (!recorded(texts::WARNING_TITLE, text))
        QMessageBox::warning(parent, texts::WARNING_TITLE, text);
}

void error(QWidget* parent, const QString& text) {
    if (!recorded(texts::ERROR_TITLE, text))
        QMessageBox::critical(parent, texts::ERROR_TITLE, text);
}

void information(QWidget* parent, const QString& text) {
    if (!recorded(texts::INFORMATION_TITLE, text))
        QMessageBox::information(parent, texts::INFORMATION_TITLE, text);
}

bool confirm(QWidget* parent, const QString& text) {
    // A true result from recorded() means active_preset is set, so it can be used here. Answers
    // {true, false} give yes, then no, and no again for later questions, as the list is checked
    // before takeFirst().
    if (recorded(texts::QUESTION_TITLE, text))
        return !active_preset->answers.isEmpty() && active_preset->answers.takeFirst();
    return QMessageBox::question(parent, texts::QUESTION_TITLE, text) == QMessageBox::Yes;
}

} // namespace message_box
