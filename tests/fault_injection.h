// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// System calls that fail on purpose, injected by libfiu's POSIX preload
// library (LD_PRELOAD=/usr/lib/fiu/fiu_posix_preload.so). They fail for root
// as well.
#include <QByteArray>
#include <QList>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fiu-control.h>
#include <fiu.h>

// Makes every call behind `fail_point` fail with `error_number` while it lives,
// or, with `calls_before` above 0, only the one call after that many.
class InjectedFault {
public:
    InjectedFault(const QByteArray& fail_point, int error_number, int calls_before = 0)
        : name(fail_point) {
        void* error = reinterpret_cast<void*>(intptr_t(error_number));
        passing_calls() = calls_before;
        const int enabled = calls_before == 0
                                ? fiu_enable(name.constData(), 1, error, 0)
                                : fiu_enable_external(name.constData(), 1, error, 0, count_down);
        if (enabled != 0)
            qFatal("cannot enable %s", name.constData());
    }
    ~InjectedFault() { fiu_disable(name.constData()); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

private:
    // The readers of a long log call in on two threads.
    static std::atomic<int>& passing_calls() {
        static std::atomic<int> calls = 0;
        return calls;
    }
    static int count_down(const char*, int*, void**, unsigned int*) {
        return passing_calls()-- == 0;
    }

    QByteArray name;
};

// Each system call a save makes that can fail, with what fails it.
struct SaveFault {
    const char* row;
    QByteArray fail_point;
    int error_number;
    // Whether the log holds the new content all the same.
    bool replaced;
};

inline QList<SaveFault> save_faults() {
    return {
        {"write, disk full", "posix/io/rw/write", ENOSPC, false},
        {"file sync", "posix/io/sync/fdatasync", EIO, false},
        {"rename", "posix/io/dir/rename", EIO, false},
        // The new file is in place by then; the user still learns that it may
        // not survive a power failure.
        {"folder sync", "posix/io/sync/fsync", EIO, true},
    };
}

// For initTestCase: the preload library must be there, or no fault fires.
inline void start_fault_injection() {
    QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("fiu_posix_preload")),
             "preload fiu_posix_preload.so to run this test");
    QCOMPARE(fiu_init(0), 0);
}
