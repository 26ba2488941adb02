// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Where a command-line program writes what it prints: standard output and
// error, or, for a test that runs it as a function, bytes kept.
class CommandOutput {
public:
    virtual ~CommandOutput() = default;
    // Whether all of `bytes` was written.
    virtual bool out(QByteArrayView bytes) = 0;
    virtual void err(QByteArrayView bytes) = 0;
    // Whether what went to standard output is where it goes: a file it was
    // redirected into, on the disk.
    virtual bool out_kept() { return true; }
};

class StandardOutput : public CommandOutput {
public:
    bool out(QByteArrayView bytes) override;
    void err(QByteArrayView bytes) override;
    // A full disk or a failing device may show only at the sync.
    bool out_kept() override;
};

class RecordedOutput : public CommandOutput {
public:
    bool out(QByteArrayView bytes) override;
    void err(QByteArrayView bytes) override;

    QByteArray out_bytes;
    QByteArray err_bytes;
};
