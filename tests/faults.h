// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"

#include <QList>
#include <QTest>
#include <cerrno>
#include <optional>
#include <utility>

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

// A reason of each kind storage gives, named for a row, to put into every
// message that carries one.
inline QList<std::pair<const char*, Fault>> every_kind_of_fault() {
    Fault not_durable = Fault::system(EIO);
    not_durable.kind = Fault::Kind::FolderNotDurable;
    Fault linked = Fault::of(Fault::Kind::LinkedFolder);
    linked.name = QStringLiteral("task_images");
    Fault taken_over = Fault::of(Fault::Kind::NameTakenOver);
    taken_over.name = QStringLiteral("tasks_log.tmp.neu");
    Fault own_linked = Fault::of(Fault::Kind::OwnFileLinked);
    own_linked.name = QStringLiteral(".pensumo-arbeitsmappen");
    own_linked.found = Fault::Found::Link;
    return {{"a system error", Fault::system(EACCES)},
            {"a pipe", not_a_file(QStringLiteral("tasks_log.tmp"), Fault::Found::Pipe)},
            {"too large", fault_of(Fault::Kind::TooLarge, qint64(3) << 29)},
            {"out of memory", Fault::of(Fault::Kind::OutOfMemory)},
            {"invalid UTF-8", fault_of(Fault::Kind::InvalidUtf8, 3)},
            {"folder not synced", not_durable},
            {"no free backup name", Fault::of(Fault::Kind::NoFreeBackupName)},
            {"linked folder", linked},
            {"name taken over", taken_over},
            {"own file linked", own_linked}};
}
