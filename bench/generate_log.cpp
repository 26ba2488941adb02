// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a realistic log of the given number of entries, for measuring.
#include "log_generator.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

// Checks the arguments first, then builds the whole log in memory and hands it to the file in one
// write; wrong usage ends with 2, a failed open or a short write with 1.
int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: generate_log ANZAHL DATEI\n");
        return 2;
    }
    char* end = nullptr;
    const long long entries = std::strtoll(argv[1], &end, 10);
    // strtoll stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused.
    if (*end != '\0' || entries < 0) {
        std::fprintf(stderr, "generate_log: „%s“ ist keine Anzahl\n", argv[1]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray log = generate_log(entries);
    if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size()) {
        std::fprintf(stderr, "generate_log: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
