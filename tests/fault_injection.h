// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// System calls that fail on purpose, injected by libfiu's POSIX preload
// library (LD_PRELOAD=/usr/lib/fiu/fiu_posix_preload.so). They fail for root
// as well.
#include <QByteArray>
#include <QTest>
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
    static int& passing_calls() {
        static int calls = 0;
        return calls;
    }
    static int count_down(const char*, int*, void**, unsigned int*) {
        return passing_calls()-- == 0;
    }

    QByteArray name;
};

inline void add_save_faults() {
    QTest::addColumn<QByteArray>("fail_point");
    QTest::addColumn<int>("error_number");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("write, disk full") << QByteArray("posix/io/rw/write") << ENOSPC << false;
    QTest::newRow("file sync") << QByteArray("posix/io/sync/fdatasync") << EIO << false;
    QTest::newRow("rename") << QByteArray("posix/io/dir/rename") << EIO << false;
    // The new file is in place by then; the user still learns that it may not
    // survive a power failure.
    QTest::newRow("folder sync") << QByteArray("posix/io/sync/fsync") << EIO << true;
}

// For initTestCase: the preload library must be there, or no fault fires.
inline void start_fault_injection() {
    QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("fiu_posix_preload")),
             "preload fiu_posix_preload.so to run this test");
    QCOMPARE(fiu_init(0), 0);
}
