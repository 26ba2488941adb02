// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_generator.h"

#include "tasklog/line_format.h"
#include "tasklog/task_entry.h"

#include <QDate>
#include <array>
#include <random>

namespace {

// Walks a clock through working days and turns each step into a TaskEntry, which format_line makes
// into one line of the log. All random draws come from one generator with a fixed seed, so adding,
// dropping or reordering a draw changes what follows it. The texts are picked by position, so the
// order and length of both tables shape the bytes too.
constexpr std::array SHORT_TEXTS{
    "E-Mails beantworten",
    "Tagesplanung",
    "Rückruf Lieferant",
    "Angebot für Müller & Söhne",
    "Besprechung mit Jürgen",
    "Übersetzung prüfen",
    "Rechnungsprüfung März",
    "Präsentation vorbereiten",
    "Änderungswünsche einarbeiten",
    "Code-Review für Bärbel",
    "Kundengespräch in Köln",
    "Fehleranalyse Größenberechnung",
    "Büromaterial bestellen",
    "Übergabe an Frau Weiß",
    "Telefonat Steuerbüro",
    "Dokumentation ergänzen",
    "Schulung Qualitätsmanagement",
    "Messestand planen",
    "Reisekosten abrechnen",
    "Protokoll schreiben",
};

constexpr std::array LONG_TEXTS{
    "Rückfragen zum Angebot klären, Fassung an die Geschäftsführung",
    "Jahresabschluss: Belege fürs Steuerbüro sortieren",
    "Workshop Ticketsystem mit dem Vertrieb in München",
    "Bedienungsanleitung Kap. 4–6, Begriffe mit Frau Öztürk",
    "Preisliste für Österreich und die Schweiz überarbeiten",
};

// An entry moves the clock by at most 2699 seconds, so twenty of them from 07:30:59 reach 22:30:39
// at the latest. Many more a day could pass midnight, which format_time cannot express.
constexpr int ENTRIES_PER_DAY = 20;
constexpr int RUNNING_ENTRIES = 3;

QString format_time(int seconds_of_day) {
    return QTime::fromMSecsSinceStartOfDay(seconds_of_day * 1000).toString(TIME_FORMAT);
}

} // namespace

QByteArray generate_log(qsizetype entries) {
    std::mt19937 random(20240917);
    std::uniform_int_distribution<int> minutes(3, 40);
    std::uniform_int_distribution<int> seconds(0, 59);
    std::uniform_int_distribution<int> text_choice(0, 99);
    // At least 1, because the loop takes a remainder by it and fewer than three entries would give
    // 0.
    const qsizetype running_step = std::max<qsizetype>(entries / RUNNING_ENTRIES, 1);

    QByteArray log;
    log.reserve(entries * 90);
    // The loop adds a day before the first entry: 1000 entries start from 50 days back, so their
    // 50th and last day is 30 June 2025.
    QDate day = QDate(2025, 6, 30).addDays(-entries / ENTRIES_PER_DAY);
    int clock = 0;
    for (qsizetype index = 0; index < entries; ++index) {
        if (index % ENTRIES_PER_DAY == 0) {
            day = day.addDays(1);
            clock = 7 * 3600 + 30 * 60 + seconds(random);
        }
        // Values 0 to 19 pick a long text and the other 80 a short one, so each text of either
        // table holds four of the hundred: 7 gives LONG_TEXTS[2], 47 gives SHORT_TEXTS[7].
        const int choice = text_choice(random);
        const char* text = choice < 20 ? LONG_TEXTS.at(choice % LONG_TEXTS.size())
                                       : SHORT_TEXTS.at(choice % SHORT_TEXTS.size());
        const int start = clock;
        // Drawn for a running entry as well, whose line leaves it out, because the next start is
        // counted from it.
        const int end = start + minutes(random) * 60 + seconds(random);
        // A break of 18 seconds to 4 minutes.
        clock = end + minutes(random) * 6;
        const bool running = (index + 1) % running_step == 0;
        TaskEntry entry{day.toString(DATE_FORMAT),
                        format_time(start),
                        running ? QString() : format_time(end),
                        running ? QString() : format_total(qint64(end - start) * 1000),
                        QString::fromUtf8(text),
                        QString::fromLatin1(NO_IMAGE),
                        QString::fromLatin1(running ? STATUS_RUNNING : STATUS_STOPPED)};
        log += format_line(entry);
        log += LINE_BREAK;
    }
    return log;
}
