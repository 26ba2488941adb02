// SPDX-License-Identifier: GPL-3.0-or-later
// Storage reports what went wrong as a reason; these are the words the person
// reads for each one, alone and inside the messages that carry it.
#include "faults.h"
#include "sentences.h"
#include "window/texts.h"

#include <QTest>
#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void every_fault_is_worded_data();
    void every_fault_is_worded();
    void messages_carry_their_reason_data();
    void messages_carry_their_reason();
    void messages_join_sentences_data();
    void messages_join_sentences();
};

namespace {

Fault named(Fault::Kind kind, const QString& name) {
    Fault fault = Fault::of(kind);
    fault.name = name;
    return fault;
}

} // namespace

void TestTexts::every_fault_is_worded_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("text");
    const QString not_a_file = u"„tasks_log.tmp“ ist keine gewöhnliche Datei, sondern "_s;
    QTest::newRow("the system's own reason") << Fault::system(EACCES) << qt_error_string(EACCES);
    QTest::newRow("a folder") << ::not_a_file(u"tasks_log.tmp"_s, Fault::Found::Folder)
                              << not_a_file + u"ein Ordner"_s;
    QTest::newRow("a device") << ::not_a_file(u"tasks_log.tmp"_s, Fault::Found::Device)
                              << not_a_file + u"ein Gerät"_s;
    QTest::newRow("a pipe") << ::not_a_file(u"tasks_log.tmp"_s, Fault::Found::Pipe)
                            << not_a_file + u"eine benannte Pipe (FIFO)"_s;
    QTest::newRow("a socket") << ::not_a_file(u"tasks_log.tmp"_s, Fault::Found::Socket)
                              << not_a_file + u"ein Socket"_s;
    QTest::newRow("a link where none is followed")
        << ::not_a_file(u"tasks_log.tmp"_s, Fault::Found::Link)
        << not_a_file + u"ein symbolischer Link, und in einem Ordner, der einem anderen Benutzer "_s
                        u"gehört oder in dem auch andere schreiben dürfen, folgt Pensumo keinem Link"_s;
    QTest::newRow("something else")
        << ::not_a_file(u"tasks_log.tmp"_s, Fault::Found::Other) << not_a_file + u"keine Datei"_s;
    QTest::newRow("too large, in whole MB")
        << fault_of(Fault::Kind::TooLarge, (qint64(3) << 29) + 1)
        << u"Die Datei ist mit 1536 MB größer, als Pensumo lesen kann (höchstens 1024 MB)"_s;
    QTest::newRow("out of memory") << Fault::of(Fault::Kind::OutOfMemory)
                                   << u"Nicht genug Arbeitsspeicher, um die Datei zu lesen."_s;
    QTest::newRow("invalid UTF-8")
        << fault_of(Fault::Kind::InvalidUtf8, 3)
        << u"Zeile 3 ist kein gültiges UTF-8; sie und alle folgenden Zeilen wurden nicht "_s
           u"gelesen."_s;
    Fault not_durable = Fault::system(EIO);
    not_durable.kind = Fault::Kind::FolderNotDurable;
    QTest::newRow("replaced, folder not synced")
        << not_durable
        << u"Die Datei ist ersetzt, ihr Ordner aber nicht sicher auf dem Datenträger: "_s +
               qt_error_string(EIO);
    QTest::newRow("no free backup name") << Fault::of(Fault::Kind::NoFreeBackupName)
                                         << u"Kein freier Name für die Sicherungskopie."_s;
    QTest::newRow("linked picture folder")
        << named(Fault::Kind::LinkedFolder, u"task_images"_s)
        << u"„task_images“ ist eine Verknüpfung auf einen anderen Ordner; Pensumo löscht nur "_s
           u"in seinem eigenen Ordner."_s;
}

void TestTexts::every_fault_is_worded() {
    QFETCH(Fault, fault);
    QFETCH(QString, text);
    QCOMPARE(texts::fault(fault), text);
}

void TestTexts::messages_carry_their_reason_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    const Fault io = Fault::system(EIO);
    const QString eio = qt_error_string(EIO);

    LogReading reading;
    reading.error = fault_of(Fault::Kind::InvalidUtf8, 3);
    reading.backup.path = u"tasks_log.tmp.bak-20261214-091502"_s;
    QTest::newRow("load failed, file copied")
        << texts::load_failed(reading)
        << u"Laden fehlgeschlagen: Zeile 3 ist kein gültiges UTF-8; sie und alle folgenden "_s
           u"Zeilen wurden nicht gelesen. Die Datei ist unverändert gesichert als "_s
           u"„tasks_log.tmp.bak-20261214-091502“."_s;
    reading.error = io;
    reading.backup = {{}, Fault::of(Fault::Kind::NoFreeBackupName)};
    QTest::newRow("load failed, copy failed")
        << texts::load_failed(reading)
        << u"Laden fehlgeschlagen: "_s + eio +
               u". Die Sicherungskopie der Datei ließ sich nicht anlegen: Kein freier Name für "_s
               u"die Sicherungskopie. Bis sie angelegt ist, bleibt die Datei unverändert."_s;
    QTest::newRow("save failed") << texts::save_failed({io, false, false})
                                 << u"Temporäre Speicherung fehlgeschlagen: "_s + eio;
    QTest::newRow("save refused, copy of an outside change missing")
        << texts::save_failed({io, true, true})
        << u"Temporäre Speicherung fehlgeschlagen: Die Datei wurde außerhalb von Pensumo "_s
           u"geändert und ihre Sicherungskopie ließ sich nicht anlegen ("_s +
               eio + u"); die Datei bleibt unverändert."_s;
    QTest::newRow("saved, but a write during the save not copied")
        << texts::save_failed({io, true, true, true})
        << u"Temporäre Speicherung fehlgeschlagen: Während des Speicherns schrieb ein anderes "_s
           u"Programm in die Datei, und diese Fassung ließ sich nicht sichern ("_s +
               eio + u"); die Datei enthält die Einträge des Fensters."_s;
    QTest::newRow("log not deleted")
        << texts::log_not_deleted(u"tasks_log.tmp"_s, io)
        << u"Die Logdatei „tasks_log.tmp“ ließ sich nicht löschen: "_s + eio +
               u".\n\nEs wurde nichts gelöscht."_s;
    QTest::newRow("lock not made")
        << texts::lock_refused(LogFolder::LockOutcome::Unavailable, u"/a/tasks_log.tmp.lock"_s, io,
                               {})
        << u"Die Sperrdatei „/a/tasks_log.tmp.lock“ konnte nicht angelegt werden: "_s + eio + u'.';
    QTest::newRow("lock of another user's ended Pensumo")
        << texts::lock_refused(LogFolder::LockOutcome::LeftByOtherUser, u"/a/tasks_log.tmp.lock"_s,
                               Fault::system(EACCES), u"root"_s)
        << u"Die Sperrdatei „/a/tasks_log.tmp.lock“ stammt von einem beendeten Pensumo des "_s
           u"Benutzers „root“, und Pensumo darf sie in diesem Ordner nicht löschen: "_s +
               qt_error_string(EACCES) +
               u". Bitte die Datei als „root“ oder als Administrator löschen."_s;
    QTest::newRow("lock of another machine")
        << texts::lock_refused(LogFolder::LockOutcome::HeldOnOtherMachine,
                               u"/a/tasks_log.tmp.lock"_s, std::nullopt, u"laptop"_s)
        << u"Nach der Sperrdatei „/a/tasks_log.tmp.lock“ ist Pensumo in diesem Ordner auf dem "_s
           u"Rechner „laptop“ geöffnet. Läuft es dort nicht mehr, etwa weil der Rechner "_s
           u"abgestürzt ist oder jetzt anders heißt, bitte die Sperrdatei löschen und Pensumo "_s
           u"erneut starten."_s;
    QTest::newRow("picture folder not made")
        << texts::image_dir_not_created(u"task_images"_s, io)
        << u"Der Bilderordner „task_images“ konnte nicht angelegt werden: "_s + eio;
    PictureDeletion pictures;
    pictures.failures = {{u"task_images/a.png"_s, io}, {u"task_images/b.png"_s, io}};
    pictures.sync_error = io;
    QTest::newRow("pictures left and not synced")
        << texts::picture_deletion_failed(u"task_images"_s, pictures)
        << u"Die Einträge sind gelöscht, die Bilder in „task_images“ aber nicht alle.\n\n2 "_s
           u"Bilder ließen sich nicht löschen, zuerst „task_images/a.png“: "_s +
               eio + u".\n\nDer Ordner ließ sich nicht sicher auf den Datenträger schreiben: "_s +
               eio + u". Nach einem Stromausfall können gelöschte Bilder wieder da sein."_s;
}

void TestTexts::messages_carry_their_reason() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(message, text);
}

// Each message that carries a reason, with each kind of reason: wherever
// the reason ends, the words after it must still read as sentences.
void TestTexts::messages_join_sentences_data() {
    QTest::addColumn<QString>("message");
    const QString lock = u"/a/tasks_log.tmp.lock"_s;
    const QList<std::pair<const char*, std::function<QString(const Fault&)>>> messages{
        {"log unreadable",
         [](const Fault& fault) { return wording::file_unreadable(u"/a/tasks_log.tmp"_s, fault); }},
        {"log not deleted",
         [](const Fault& fault) { return texts::log_not_deleted(u"tasks_log.tmp"_s, fault); }},
        {"log's deletion not synced",
         [](const Fault& fault) {
             return texts::log_deletion_not_durable(u"tasks_log.tmp"_s, fault);
         }},
        {"pictures left, their folder unlisted and not synced",
         [](const Fault& fault) {
             return texts::picture_deletion_failed(
                 u"task_images"_s, {{{u"task_images/a.png"_s, fault}}, fault, fault});
         }},
        {"a picture left and its folder not synced",
         [](const Fault& fault) {
             return texts::picture_deletion_failed(u"task_images"_s,
                                                   {{{u"task_images/a.png"_s, fault}}, {}, fault});
         }},
        {"save failed, and whether to close",
         [](const Fault& fault) { return texts::close_anyway({fault}); }},
        {"copy of an outside change missing, and whether to close",
         [](const Fault& fault) {
             return texts::close_anyway({fault, true, true});
         }},
        {"copy of a log read in part missing",
         [](const Fault& fault) {
             return texts::save_failed({fault, true});
         }},
        {"a write during the save not copied",
         [](const Fault& fault) {
             return texts::save_failed({fault, true, true, true});
         }},
        {"load failed, and its copy",
         [](const Fault& fault) {
             LogReading reading;
             reading.error = fault;
             reading.backup.error = fault;
             return texts::load_failed(reading);
         }},
        {"lock of another user's ended Pensumo",
         [lock](const Fault& fault) {
             return texts::lock_refused(LogFolder::LockOutcome::LeftByOtherUser, lock, fault,
                                        u"root"_s);
         }},
        {"lock not made",
         [lock](const Fault& fault) {
             return texts::lock_refused(LogFolder::LockOutcome::Unavailable, lock, fault, {});
         }},
    };
    for (const auto& [message, words] : messages)
        for (const auto& [kind, fault] : every_kind_of_fault())
            QTest::addRow("%s, %s", message, kind) << words(fault);
}

void TestTexts::messages_join_sentences() {
    QFETCH(QString, message);
    const QString wrong = sentence_fault(message);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong + u"\n"_s + message));
}

QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
