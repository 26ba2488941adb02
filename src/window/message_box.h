// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every dialog of the program goes through here, so tests can answer them.
namespace message_box {
void warning(QWidget* parent, const QString& text);
void error(QWidget* parent, const QString& text);
// Something the person should know that went right all the same.
void information(QWidget* parent, const QString& text);
// A yes/no question; true for yes.
bool confirm(QWidget* parent, const QString& text);
} // namespace message_box

// While one exists, dialogs are recorded instead of shown, and questions take
// their answers from `answers` in order (no, once they run out).
class MessageBoxPreset {
public:
    struct Shown {
        QString title;
        QString text;
    };

    explicit MessageBoxPreset(QList<bool> answers = {});
    ~MessageBoxPreset();
    MessageBoxPreset(const MessageBoxPreset&) = delete;
    MessageBoxPreset& operator=(const MessageBoxPreset&) = delete;

    QList<bool> answers;
    QList<Shown> shown;
};
