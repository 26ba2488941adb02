// SPDX-License-Identifier: GPL-3.0-or-later
// A second process for the tests: one that saves in a loop until it is killed,
// or one that holds the lock of a folder's log until it is killed.
#include "../save_loop.h"
#include "logfile/log_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace {

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void announce(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
}

int hold_lock(const QString& folder) {
    if (!QDir::setCurrent(folder))
        qFatal("cannot enter %s", qPrintable(folder));
    LogFolder log_folder;
    if (log_folder.lock() != LogFolder::LockOutcome::Locked)
        qFatal("cannot lock %s", qPrintable(log_folder.lock_file_name()));
    announce("locked");
    for (;;)
        QThread::sleep(60);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == u"save-loop")
        save_loop(args.at(2), file_bytes(args.at(3)), file_bytes(args.at(4)));
    if (args.size() == 3 && args.at(1) == u"hold-lock")
        return hold_lock(args.at(2));
    std::fprintf(stderr, "usage: log_file_helper save-loop LOG FIRST SECOND | hold-lock FOLDER\n");
    return 2;
}
