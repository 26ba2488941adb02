// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"

#include <QTest>
#include <optional>

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(std::optional<Fault>)

// Lets QCOMPARE show both faults when they differ.
inline char* toString(const Fault& fault) {
    return QTest::toString(QStringLiteral("Fault{kind %1, detail „%2“, name „%3“, number %4, "
                                          "found %5}")
                               .arg(int(fault.kind))
                               .arg(fault.detail, fault.name)
                               .arg(fault.number)
                               .arg(int(fault.found)));
}

inline Fault fault_of(Fault::Kind kind, qint64 number = 0) {
    Fault fault = Fault::of(kind);
    fault.number = number;
    return fault;
}

inline Fault not_a_file(const QString& name, Fault::Found found) {
    Fault fault = Fault::of(Fault::Kind::NotAFile);
    fault.name = name;
    fault.found = found;
    return fault;
}
