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

// Makes every call behind `fail_point` fail with `error_number` while it lives.
class InjectedFault {
public:
    InjectedFault(const QByteArray& fail_point, int error_number)
        : name(fail_point) {
        if (fiu_enable(name.constData(), 1, reinterpret_cast<void*>(intptr_t(error_number)), 0) !=
            0)
            qFatal("cannot enable %s", name.constData());
    }
    ~InjectedFault() { fiu_disable(name.constData()); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

private:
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
