// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads what `strace -f -y` recorded of a run and checks, operation by
// operation, that everything it changed on disk reaches the disk in an order
// a power cut cannot turn into lost or returning data:
//   1. a file is synced (fsync or fdatasync after its last write) before it
//      is renamed or linked into place;
//   2. every name created, renamed, linked or deleted in a folder is followed
//      by an fsync of that folder before the operation ends, unless the
//      folder itself is removed in the operation;
//   3. when the log is replaced, every other file the operation created (a
//      backup copy) is synced already, its data and its folder;
//   4. a file the operation writes without creating it (one a shell's
//      redirection opened) is synced before the operation ends;
//   5. a dated copy of the log ("tasks_log.tmp.bak-20261214-093000") comes
//      under its name whole, by a rename or link, and is never created
//      there: a kill would leave half a copy that looks like a whole one.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace power_cut {

// The program being traced marks where each operation begins and ends with
// a failing access() of MARK_PREFIX "begin/NAME" and MARK_PREFIX "end/NAME".
inline constexpr char MARK_PREFIX[] = "/pensumo-op/";

// The system calls the checker reads; others need not be traced.
inline constexpr char TRACED_CALLS[] =
    "open,openat,creat,close,write,pwrite64,writev,pwritev,pwritev2,ftruncate,fallocate,"
    "fsync,fdatasync,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,"
    "rmdir,mkdir,mkdirat,access,faccessat,faccessat2";

struct OperationReport {
    QString name;
    // What it changed in the folder, in order, with names relative to it:
    // "create A", "mkdir A", "link A -> B", "rename A -> B", "unlink A".
    QStringList changes;
    // Every break of a rule, starting with "rule N: ".
    QStringList violations;
    // Its end mark was seen.
    bool ended = false;
};

// `folder` is the working folder of the traced program, without links: only
// changes inside it count, and names without a folder are relative to it.
QList<OperationReport> check_trace(const QByteArray& trace, const QString& folder);

} // namespace power_cut
