// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults.h"
#include "logfile/file_deletion.h"
#include "test_files.h"
#include "window/texts.h"
#include "window/translations.h"
#include "window/window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QStringList row_values(const QTableView* tree, int row) {
    QStringList values;
    for (int column = 0; column < tree->model()->columnCount(); ++column)
        values << tree->model()->index(row, column).data().toString();
    return values;
}

// Types like a person; QTest::keyClicks only knows Latin-1 key codes.
void type_text(QWidget* widget, const QString& text) {
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

// Everything the process writes to standard output while it lives.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        if (file.open()) {
            saved = ::dup(STDOUT_FILENO);
            ::dup2(file.handle(), STDOUT_FILENO);
        }
    }
    ~StdoutCapture() { restore(); }
    QByteArray take() {
        restore();
        file.seek(0);
        return file.readAll();
    }

private:
    void restore() {
        if (saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};

// Four entries; the last one runs.
const QList<QByteArray> PREPARED_LINES{
    "2026-12-14|08:00:00|08:30:00|0:30:00|Post sichten|No Image|Stopped",
    "2026-12-14|08:30:00|09:00:00|0:30:00|Angebot schreiben|No Image|Stopped",
    "2026-12-14|09:00:00|09:10:00|0:10:00|Rückruf Lieferant|No Image|Stopped",
    "2026-12-14|09:10:00|||Übergabe vorbereiten|No Image|Running",
};

QByteArray log_of(const QList<int>& prepared_rows) {
    QByteArray bytes;
    for (const int row : prepared_rows)
        bytes += PREPARED_LINES.at(row) + '\n';
    return bytes;
}

// The Text column of every row, top to bottom.
QStringList table_texts(const QTableView* tree) {
    QStringList result;
    for (int row = 0; row < tree->model()->rowCount(); ++row)
        result << tree->model()->index(row, 4).data().toString();
    return result;
}

// The Text column of the selected rows, top to bottom.
QStringList selected_texts(const QTableView* tree) {
    QModelIndexList rows = tree->selectionModel()->selectedRows(4);
    std::sort(rows.begin(), rows.end());
    QStringList result;
    for (const QModelIndex& row : rows)
        result << row.data().toString();
    return result;
}

QStringList prepared_texts(const QList<int>& prepared_rows) {
    QStringList result;
    for (const int row : prepared_rows)
        result << QString::fromUtf8(PREPARED_LINES.at(row).split('|').at(4));
    return result;
}

const QByteArray STOPPED_LINE =
    "2026-12-13|08:00:00|08:30:00|0:30:00|Größe ändern|No Image|Stopped";
const QByteArray RUNNING_LINE = "2026-12-13|09:00:00|||Rückruf|No Image|Running";

// Longer than what the window reads first, so only its newest lines are shown
// before the first paint; `first_line` stands where that reading cannot see it.
QByteArray long_log(const QByteArray& first_line) {
    return first_line + "\n" + (STOPPED_LINE + "\n").repeated(3000);
}

} // namespace

// Each test runs in a fresh working folder with its own window.
class TestTaskLogger : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window_shows_layout();
    void start_appends_running_row_data();
    void start_appends_running_row();
    void stop_fills_end_and_total();
    void warnings_change_nothing_data();
    void warnings_change_nothing();
    void pasted_line_break_is_refused();
    void unreadable_running_entry_is_not_stopped();
    void closing_saves_running_task();
    void picture_folder_is_created_only_when_missing();
    void removed_folder_stops_start_up();
    void question_buttons_are_german();
    void message_boxes_keep_the_usual_look();
    void delete_takes_top_most_selected_data();
    void delete_takes_top_most_selected();
    void deleting_running_task_frees_the_slot();
    void clear_all_empties_log_and_pictures_data();
    void clear_all_empties_log_and_pictures();
    void clear_all_stops_at_failure_data();
    void clear_all_stops_at_failure();
    void restart_after_clear_all_shows_empty_log();
    void load_shows_what_was_read_data();
    void load_shows_what_was_read();
    void outside_change_is_shown_when_saving_data();
    void outside_change_is_shown_when_saving();
    void only_the_later_running_line_can_be_stopped();
    void long_log_shows_newest_rows_until_painted_data();
    void long_log_shows_newest_rows_until_painted();
    void operations_act_on_the_whole_long_log_data();
    void operations_act_on_the_whole_long_log();
    void second_copy_waits_for_the_lock_data();
    void second_copy_waits_for_the_lock();

private:
    void open_prepared_window() {
        write_file(u"tasks_log.tmp"_s, log_of({0, 1, 2, 3}));
        open_window();
    }
    void leave_lock_of_killed_copy();
    QStringList add_pictures_one_refused();
    void click_button(const char* name) {
        QTest::mouseClick(widget<QPushButton>(name), Qt::LeftButton);
    }
};

void TestTaskLogger::init() {
    enter_fresh_folder();
}

void TestTaskLogger::cleanup() {
    FileRemover::reset_remove();
    leave_folder();
}

void TestTaskLogger::window_shows_layout() {
    open_window();
    root->show();
    QVERIFY(QTest::qWaitForWindowActive(root.get()));

    QCOMPARE(root->windowTitle(), u"Pensumo"_s);
    QCOMPARE(root->size(), QSize(1200, 700));
    QCOMPARE(widget<QLabel>("title_label")->text(), u"Pensumo"_s);
    QCOMPARE(widget<QLabel>("status_label")->text(), u"Bereit"_s);
    QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("input_text"));

    const QStringList buttons{u"Task starten"_s, u"Task beenden"_s, u"Alle löschen"_s,
                              u"Task löschen"_s};
    const char* names[] = {"start_button", "stop_button", "clear_button", "delete_button"};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(widget<QPushButton>(names[i])->text(), buttons.at(i));

    auto* tree = widget<QTableView>("tree");
    QVERIFY(tree->verticalHeader()->isHidden());
    QCOMPARE(tree->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(!tree->isSortingEnabled());
    QCOMPARE(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(tree->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QStringList headings{u"Datum"_s, u"Start Uhrzeit"_s, u"Ende Uhrzeit"_s, u"Zeit gesamt"_s,
                               u"Text"_s,  u"Bild"_s,          u"Status"_s};
    const int widths[] = {100, 100, 100, 100, 350, 120, 50};
    for (int column = 0; column < headings.size(); ++column) {
        QCOMPARE(tree->model()->headerData(column, Qt::Horizontal).toString(), headings.at(column));
        QVERIFY(tree->columnWidth(column) >= widths[column]);
    }
    QCOMPARE(tree->columnWidth(4), 350);
}

void TestTaskLogger::start_appends_running_row_data() {
    QTest::addColumn<bool>("by_return");
    QTest::newRow("Return in the entry field") << true;
    QTest::newRow("Task starten") << false;
}

void TestTaskLogger::start_appends_running_row() {
    QFETCH(bool, by_return);
    open_window();
    auto* input = widget<QLineEdit>("input_text");
    type_text(input, u"  Angebot  schreiben "_s);
    if (by_return)
        QTest::keyClick(input, Qt::Key_Return);
    else
        QTest::mouseClick(widget<QPushButton>("start_button"), Qt::LeftButton);

    auto* tree = widget<QTableView>("tree");
    QCOMPARE(tree->model()->rowCount(), 1);
    QCOMPARE(row_values(tree, 0), (QStringList{u"2026-12-14"_s,
                                               u"09:15:02"_s,
                                               {},
                                               {},
                                               u"Angebot  schreiben"_s,
                                               u"No Image"_s,
                                               u"Running"_s}));
    QCOMPARE(logger->running_task().row(), 0);
    QCOMPARE(input->text(), QString());
    QCOMPARE(widget<QLabel>("status_label")->text(), u"Task gestartet: Angebot  schreiben"_s);
    QVERIFY(boxes->shown.isEmpty());
}

void TestTaskLogger::stop_fills_end_and_total() {
    open_window();
    type_text(widget<QLineEdit>("input_text"), u"Rückruf Lieferant"_s);
    QTest::keyClick(widget<QLineEdit>("input_text"), Qt::Key_Return);
    set_clock(QDateTime(QDate(2026, 12, 14), QTime(10, 2, 44, 900)));
    QTest::mouseClick(widget<QPushButton>("stop_button"), Qt::LeftButton);

    QCOMPARE(row_values(widget<QTableView>("tree"), 0),
             (QStringList{u"2026-12-14"_s, u"09:15:02"_s, u"10:02:44"_s, u"0:47:42"_s,
                          u"Rückruf Lieferant"_s, u"No Image"_s, u"Stopped"_s}));
    QVERIFY(!logger->running_task().isValid());
    QCOMPARE(widget<QLabel>("status_label")->text(), u"Task gestoppt: Rückruf Lieferant"_s);
    QVERIFY(boxes->shown.isEmpty());
}

void TestTaskLogger::warnings_change_nothing_data() {
    QTest::addColumn<bool>("task_running");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("warning");

    QTest::newRow("start while running, empty field") << true << QString() << "start_button"
                                                      << "Es läuft bereits ein Task.";
    QTest::newRow("start while running, text typed") << true << "Zweiter Task"
                                                     << "start_button"
                                                     << "Es läuft bereits ein Task.";
    QTest::newRow("empty text") << false << QString() << "start_button"
                                << "Bitte Task-Namen eingeben";
    QTest::newRow("spaces only") << false << "   "
                                 << "start_button"
                                 << "Bitte Task-Namen eingeben";
    QTest::newRow("pipe in text") << false << "Kunde A|B"
                                  << "start_button"
                                  << "Der Task-Name darf weder „|“ noch einen Zeilenumbruch "
                                     "enthalten.";
    QTest::newRow("stop without running task") << false << "Notiz"
                                               << "stop_button"
                                               << "Kein aktiver Task zum Stoppen";
}

void TestTaskLogger::warnings_change_nothing() {
    QFETCH(bool, task_running);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, warning);

    open_window();
    auto* input = widget<QLineEdit>("input_text");
    auto* tree = widget<QTableView>("tree");
    auto* status = widget<QLabel>("status_label");
    if (task_running) {
        type_text(input, u"Erster Task"_s);
        QTest::keyClick(input, Qt::Key_Return);
    }
    type_text(input, typed);
    const QStringList first_row = task_running ? row_values(tree, 0) : QStringList();
    const QPersistentModelIndex slot = logger->running_task();
    const QString status_before = status->text();

    QTest::mouseClick(widget<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);

    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).title, u"Warnung"_s);
    QCOMPARE(boxes->shown.at(0).text, warning);
    QCOMPARE(tree->model()->rowCount(), task_running ? 1 : 0);
    if (task_running)
        QCOMPARE(row_values(tree, 0), first_row);
    QCOMPARE(logger->running_task(), slot);
    QCOMPARE(input->text(), typed);
    QCOMPARE(status->text(), status_before);
}

void TestTaskLogger::pasted_line_break_is_refused() {
    open_window();
    auto* input = widget<QLineEdit>("input_text");
    QApplication::clipboard()->setText(u"Teil A\nTeil B"_s);
    input->paste();
    input->insert(u"\rTeil C"_s);
    QTest::keyClick(input, Qt::Key_Return);

    QCOMPARE(widget<QTableView>("tree")->model()->rowCount(), 0);
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).text,
             u"Der Task-Name darf weder „|“ noch einen Zeilenumbruch enthalten."_s);
    QCOMPARE(input->text(), u"Teil A\nTeil B\rTeil C"_s);
    QVERIFY(!QFileInfo::exists(u"tasks_log.tmp"_s));
}

void TestTaskLogger::unreadable_running_entry_is_not_stopped() {
    const QByteArray unreadable = "14.12.2026|09:00:00|||Alter Eintrag|No Image|Running\n";
    write_file(u"tasks_log.tmp"_s, unreadable);
    open_window();
    auto* status = widget<QLabel>("status_label");
    const QString status_before = status->text();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"14\\.12\\.2026 09:00:00"_s));
    QTest::mouseClick(widget<QPushButton>("stop_button"), Qt::LeftButton);

    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).title, u"Fehler"_s);
    QCOMPARE(boxes->shown.at(0).text,
             u"Der laufende Task „Alter Eintrag“ lässt sich nicht beenden: Datum „14.12.2026“ "_s
             u"und Startzeit „09:00:00“ sind nicht lesbar (erwartet werden JJJJ-MM-TT und "_s
             u"HH:MM:SS). Der Eintrag kann nur gelöscht werden."_s);
    QCOMPARE(logger->running_task().row(), 0);
    QCOMPARE(row_values(widget<QTableView>("tree"), 0).at(6), u"Running"_s);
    QCOMPARE(status->text(), status_before);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), unreadable);
}

void TestTaskLogger::closing_saves_running_task() {
    open_window();
    type_text(widget<QLineEdit>("input_text"), u"Über Nacht"_s);
    QTest::keyClick(widget<QLineEdit>("input_text"), Qt::Key_Return);
    reopen_window();

    QCOMPARE(file_bytes(u"tasks_log.tmp"_s),
             u"2026-12-14|09:15:02|||Über Nacht|No Image|Running\n"_s.toUtf8());
    QCOMPARE(logger->running_task().row(), 0);
    QCOMPARE(widget<QLabel>("status_label")->text(), u"Gespeicherte Tasks geladen"_s);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(9, 15, 2)));
    QTest::mouseClick(widget<QPushButton>("stop_button"), Qt::LeftButton);
    QCOMPARE(row_values(widget<QTableView>("tree"), 0).at(3), u"24:00:00"_s);
}

void TestTaskLogger::picture_folder_is_created_only_when_missing() {
    open_window();
    QVERIFY(QFileInfo(u"task_images"_s).isDir());
    QVERIFY(QDir(u"task_images"_s).removeRecursively());
    write_file(u"task_images"_s, "kein Ordner");

    reopen_window();
    QVERIFY(QFileInfo(u"task_images"_s).isFile());
    QCOMPARE(file_bytes(u"task_images"_s), QByteArray("kein Ordner"));
}

void TestTaskLogger::removed_folder_stops_start_up() {
    // A removed working folder makes the lock fail even for root.
    QVERIFY(QDir(folder->path()).removeRecursively());
    root = std::make_unique<QWidget>();
    try {
        TaskLogger failing(root.get());
        QFAIL("start-up went on in a removed folder");
    } catch (const StartupError& failure) {
        QVERIFY2(failure.message().contains(u"„tasks_log.tmp.lock“"_s),
                 qPrintable(failure.message()));
        QVERIFY2(failure.message().contains(qt_error_string(ENOENT)),
                 qPrintable(failure.message()));
    }
}

void TestTaskLogger::question_buttons_are_german() {
    install_german_translations(*QCoreApplication::instance());
    QMessageBox box(QMessageBox::Question, u"Bestätigen"_s, u"Wirklich?"_s,
                    QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), u"Ja"_s);
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), u"Nein"_s);
    QMessageBox warning(QMessageBox::Warning, u"Warnung"_s, u"Achtung"_s, QMessageBox::Ok);
    QCOMPARE(warning.button(QMessageBox::Ok)->text().remove(u'&'), u"OK"_s);
}

// The window's colours stay in the window: a box over it looks like one
// without a parent.
void TestTaskLogger::message_boxes_keep_the_usual_look() {
    open_window();
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    QMessageBox over_window(QMessageBox::Question, u"Bestätigen"_s, u"Wirklich?"_s,
                            QMessageBox::Yes | QMessageBox::No, root.get());
    QMessageBox alone(QMessageBox::Question, u"Bestätigen"_s, u"Wirklich?"_s,
                      QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(over_window.palette(), alone.palette());
    QCOMPARE(over_window.grab().toImage(), alone.grab().toImage());
}

void TestTaskLogger::delete_takes_top_most_selected_data() {
    QTest::addColumn<bool>("with_log");
    QTest::addColumn<QList<int>>("clicked_rows");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QList<int>>("left_rows");
    QTest::addColumn<QList<int>>("left_selected");
    QTest::addColumn<int>("running_row");
    QTest::addColumn<QString>("status");

    const QString nothing_selected = u"Warnung: Bitte Task zum Löschen auswählen"_s;
    const QString loaded = u"Gespeicherte Tasks geladen"_s;
    QTest::newRow("empty table") << false << QList<int>{} << true << nothing_selected
                                 << QList<int>{} << QList<int>{} << -1 << u"Bereit"_s;
    QTest::newRow("nothing selected") << true << QList<int>{} << true << nothing_selected
                                      << QList<int>{0, 1, 2, 3} << QList<int>{} << 3 << loaded;
    QTest::newRow("one, answered no")
        << true << QList<int>{1} << false
        << u"Bestätigen: Wirklich diesen Task löschen?\n\nAngebot schreiben"_s
        << QList<int>{0, 1, 2, 3} << QList<int>{1} << 3 << loaded;
    QTest::newRow("one, answered yes")
        << true << QList<int>{1} << true
        << u"Bestätigen: Wirklich diesen Task löschen?\n\nAngebot schreiben"_s
        << QList<int>{0, 2, 3} << QList<int>{} << 3 << u"Task gelöscht: Angebot schreiben"_s;
    QTest::newRow("three, the top-most goes")
        << true << QList<int>{3, 0, 2} << true
        << u"Bestätigen: Wirklich diesen Task löschen?\n\nPost sichten"_s << QList<int>{1, 2, 3}
        << QList<int>{2, 3} << 3 << u"Task gelöscht: Post sichten"_s;
    QTest::newRow("the running one")
        << true << QList<int>{3} << true
        << u"Bestätigen: Wirklich diesen Task löschen?\n\nÜbergabe vorbereiten"_s
        << QList<int>{0, 1, 2} << QList<int>{} << -1 << u"Task gelöscht: Übergabe vorbereiten"_s;
}

void TestTaskLogger::delete_takes_top_most_selected() {
    QFETCH(bool, with_log);
    QFETCH(QList<int>, clicked_rows);
    QFETCH(bool, answer);
    QFETCH(QString, dialog);
    QFETCH(QList<int>, left_rows);
    QFETCH(QList<int>, left_selected);
    QFETCH(int, running_row);
    QFETCH(QString, status);

    if (with_log)
        write_file(u"tasks_log.tmp"_s, log_of({0, 1, 2, 3}));
    open_window();
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    auto* tree = widget<QTableView>("tree");
    for (const int row : clicked_rows)
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          tree->visualRect(tree->model()->index(row, 4)).center());
    QCOMPARE(tree->selectionModel()->selectedRows().size(), clicked_rows.size());
    boxes->answers = {answer};

    click_button("delete_button");

    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).title + u": "_s + boxes->shown.at(0).text, dialog);
    QCOMPARE(table_texts(tree), prepared_texts(left_rows));
    QCOMPARE(selected_texts(tree), prepared_texts(left_selected));
    if (running_row < 0)
        QVERIFY(!logger->running_task().isValid());
    else
        QCOMPARE(logger->running_task().sibling(logger->running_task().row(), 4).data().toString(),
                 prepared_texts({running_row}).at(0));
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), with_log ? log_of(left_rows) : "<unreadable>");
    QCOMPARE(widget<QLabel>("status_label")->text(), status);
}

void TestTaskLogger::deleting_running_task_frees_the_slot() {
    open_prepared_window();
    auto* tree = widget<QTableView>("tree");
    tree->selectionModel()->select(tree->model()->index(3, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    boxes->answers = {true};
    click_button("delete_button");
    click_button("stop_button");

    QCOMPARE(boxes->shown.size(), 2);
    QCOMPARE(boxes->shown.at(1).text, u"Kein aktiver Task zum Stoppen"_s);
    QCOMPARE(table_texts(tree), prepared_texts({0, 1, 2}));

    type_text(widget<QLineEdit>("input_text"), u"Neuer Task"_s);
    click_button("start_button");
    QCOMPARE(boxes->shown.size(), 2);
    QCOMPARE(logger->running_task().row(), 3);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s),
             log_of({0, 1, 2}) + "2026-12-14|09:15:02|||Neuer Task|No Image|Running\n");
}

// Which names in the picture folder go is test_file_deletion's matter; here
// the window shows what happened, with one picture that cannot be deleted.
QStringList TestTaskLogger::add_pictures_one_refused() {
    QDir().mkpath(u"task_images"_s);
    const QStringList pictures{u"bild 1.png"_s, u"Übersicht.jpg"_s, u"gesperrt.png"_s};
    for (const QString& name : pictures)
        write_file(u"task_images/"_s + name, "Bild");
    // Refused even for root, as an immutable file would be.
    FileRemover::set_remove([](int folder, const std::filesystem::path& name) {
        if (name == "gesperrt.png")
            return std::make_error_code(std::errc::operation_not_permitted);
        return ::unlinkat(folder, name.c_str(), 0) == 0
                   ? std::error_code()
                   : std::error_code(errno, std::generic_category());
    });
    return pictures;
}

void TestTaskLogger::clear_all_empties_log_and_pictures_data() {
    QTest::addColumn<bool>("with_log");
    QTest::addColumn<bool>("answer");
    QTest::newRow("answered no") << true << false;
    QTest::newRow("answered yes") << true << true;
    QTest::newRow("empty table, answered yes") << false << true;
}

void TestTaskLogger::clear_all_empties_log_and_pictures() {
    QFETCH(bool, with_log);
    QFETCH(bool, answer);

    const QStringList pictures = add_pictures_one_refused();
    write_file(u"tasks_log.tmp.bak-20261213-180000"_s, log_of({0}));
    if (with_log)
        write_file(u"tasks_log.tmp"_s, log_of({0, 1, 2, 3}));
    open_window();
    auto* tree = widget<QTableView>("tree");
    const QString status_before = widget<QLabel>("status_label")->text();
    boxes->answers = {answer};

    StdoutCapture output;
    click_button("clear_button");
    const QByteArray printed = output.take();

    QCOMPARE(boxes->shown.size(), answer ? 2 : 1);
    QCOMPARE(boxes->shown.at(0).title, u"Bestätigen"_s);
    QCOMPARE(boxes->shown.at(0).text, u"Wirklich alle Einträge löschen?"_s);
    const QStringList picture_folder = folder_entries(u"task_images"_s);
    if (!answer) {
        QCOMPARE(table_texts(tree), prepared_texts({0, 1, 2, 3}));
        QCOMPARE(logger->running_task().row(), 3);
        QCOMPARE(file_bytes(u"tasks_log.tmp"_s), log_of({0, 1, 2, 3}));
        QCOMPARE(picture_folder.size(), pictures.size());
        QCOMPARE(printed, QByteArray());
        QCOMPARE(widget<QLabel>("status_label")->text(), status_before);
        return;
    }
    QCOMPARE(tree->model()->rowCount(), 0);
    QVERIFY(!logger->running_task().isValid());
    QVERIFY(!QFileInfo::exists(u"tasks_log.tmp"_s));
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261213-180000"_s), log_of({0}));
    // The running program's own lock stays.
    QVERIFY(QFileInfo::exists(u"tasks_log.tmp.lock"_s));
    QCOMPARE(picture_folder, QStringList{u"gesperrt.png"_s});
    const QString reason =
        QString::fromLocal8Bit(std::make_error_code(std::errc::operation_not_permitted).message());
    QCOMPARE(QString::fromUtf8(printed),
             u"Fehler beim Löschen von task_images/gesperrt.png: "_s + reason + u"\n"_s);
    QCOMPARE(boxes->shown.at(1).title, u"Fehler"_s);
    QCOMPARE(boxes->shown.at(1).text,
             u"Die Einträge sind gelöscht, die Bilder in „task_images“ aber nicht alle.\n\n"_s
             u"1 Bild ließ sich nicht löschen, zuerst „task_images/gesperrt.png“: "_s +
                 reason);
    QCOMPARE(widget<QLabel>("status_label")->text(),
             u"Einträge gelöscht, Bilder nicht alle gelöscht"_s);
}

namespace {
enum class ClearBreakage { LogUndeletable, PictureFolderRemoved, PictureFolderIsFile };
enum class Operation { Stop, Start, Closing };
} // namespace
Q_DECLARE_METATYPE(ClearBreakage)
Q_DECLARE_METATYPE(Operation)

void TestTaskLogger::clear_all_stops_at_failure_data() {
    QTest::addColumn<ClearBreakage>("breakage");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("entries_deleted");
    QTest::newRow("log file cannot be deleted")
        << ClearBreakage::LogUndeletable << u"Logdatei nicht gelöscht: "_s
        << u"Die Logdatei „tasks_log.tmp“ ließ sich nicht löschen: "_s << false;
    QTest::newRow("picture folder removed")
        << ClearBreakage::PictureFolderRemoved << u"Bilderordner nicht geleert: "_s
        << u"Die Einträge sind gelöscht, die Bilder in „task_images“ aber nicht alle."_s << true;
    QTest::newRow("picture folder is a file")
        << ClearBreakage::PictureFolderIsFile << u"Bilderordner nicht geleert: "_s
        << u"Die Einträge sind gelöscht, die Bilder in „task_images“ aber nicht alle."_s << true;
}

void TestTaskLogger::clear_all_stops_at_failure() {
    QFETCH(ClearBreakage, breakage);
    QFETCH(QString, report);
    QFETCH(QString, message);
    QFETCH(bool, entries_deleted);

    open_prepared_window();
    write_file(u"task_images/bild.png"_s, "Bild");
    if (breakage == ClearBreakage::LogUndeletable) {
        // As a read-only folder would, also for root.
        FileRemover::set_remove([](int, const std::filesystem::path&) {
            return std::make_error_code(std::errc::read_only_file_system);
        });
    } else {
        QVERIFY(QDir(u"task_images"_s).removeRecursively());
        if (breakage == ClearBreakage::PictureFolderIsFile)
            write_file(u"task_images"_s, "kein Ordner");
    }
    const QString status_before = widget<QLabel>("status_label")->text();
    boxes->answers = {true};

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(report)));
    click_button("clear_button");

    QCOMPARE(boxes->shown.size(), 2);
    QCOMPARE(boxes->shown.at(1).title, u"Fehler"_s);
    QVERIFY2(boxes->shown.at(1).text.startsWith(message), qPrintable(boxes->shown.at(1).text));
    if (entries_deleted) {
        QCOMPARE(widget<QTableView>("tree")->model()->rowCount(), 0);
        QVERIFY(!logger->running_task().isValid());
        QVERIFY(!QFileInfo::exists(u"tasks_log.tmp"_s));
        QCOMPARE(widget<QLabel>("status_label")->text(),
                 u"Einträge gelöscht, Bilder nicht alle gelöscht"_s);
        return;
    }
    QCOMPARE(table_texts(widget<QTableView>("tree")), prepared_texts({0, 1, 2, 3}));
    QCOMPARE(logger->running_task().row(), 3);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), log_of({0, 1, 2, 3}));
    QCOMPARE(file_bytes(u"task_images/bild.png"_s), "Bild");
    QCOMPARE(widget<QLabel>("status_label")->text(), status_before);
}

void TestTaskLogger::restart_after_clear_all_shows_empty_log() {
    open_prepared_window();
    boxes->answers = {true};
    click_button("clear_button");
    reopen_window();

    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), QByteArray());
    QCOMPARE(widget<QTableView>("tree")->model()->rowCount(), 0);
    QVERIFY(!logger->running_task().isValid());
    QCOMPARE(widget<QLabel>("status_label")->text(), u"Gespeicherte Tasks geladen"_s);
}

void TestTaskLogger::load_shows_what_was_read_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArray>>("rows");
    QTest::addColumn<int>("running_row");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("error_box");
    QTest::addColumn<bool>("backup");

    const QString backup_name = u"tasks_log.tmp.bak-20261214-091502"_s;
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{} << -1
                                << u"Gespeicherte Tasks geladen"_s << QString() << false;
    QTest::newRow("blank lines only make no copy")
        << "\r\n \n" + STOPPED_LINE + "\n\t\r" << QList<QByteArray>{STOPPED_LINE} << -1
        << u"Gespeicherte Tasks geladen"_s << QString() << false;
    QTest::newRow("CR LF, lone CR, six and eight fields, blank lines")
        << "a|b|c|d|e|f\r\n" + STOPPED_LINE + "\r\r\n" + RUNNING_LINE + "\ra|b|c|d|e|f|g|h\n\n"
        << QList<QByteArray>{STOPPED_LINE, RUNNING_LINE} << 1
        << u"Gespeicherte Tasks geladen – 2 Zeilen übersprungen, Original gesichert als "_s
           u"„tasks_log.tmp.bak-20261214-091502“"_s
        << QString() << true;
    QTest::newRow("invalid UTF-8 in the middle")
        << STOPPED_LINE + "\n" + RUNNING_LINE + "\nKaputt \xfc|||||\n" + STOPPED_LINE + "\n"
        << QList<QByteArray>{STOPPED_LINE, RUNNING_LINE} << 1 << u"Fehler beim Laden"_s
        << texts::fault(fault_of(Fault::Kind::InvalidUtf8, 3)) << true;
}

void TestTaskLogger::load_shows_what_was_read() {
    QFETCH(QByteArray, file);
    QFETCH(QList<QByteArray>, rows);
    QFETCH(int, running_row);
    QFETCH(QString, status);
    QFETCH(QString, error_box);
    QFETCH(bool, backup);
    write_file(u"tasks_log.tmp"_s, file);
    open_window();

    auto* tree = widget<QTableView>("tree");
    QCOMPARE(tree->model()->rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(row_values(tree, row).join(u'|'), QString::fromUtf8(rows.at(row)));
    QCOMPARE(logger->running_task().row(), running_row);
    auto* status_label = widget<QLabel>("status_label");
    QCOMPARE(status_label->text(), status);
    status_label->ensurePolished();
    QCOMPARE(status_label->palette().color(QPalette::WindowText) == QColor(Qt::red),
             !error_box.isEmpty());
    QCOMPARE(boxes->shown.size(), error_box.isEmpty() ? 0 : 1);
    if (!error_box.isEmpty()) {
        const MessageBoxPreset::Shown& box = boxes->shown.at(0);
        QCOMPARE(box.title, u"Fehler"_s);
        QVERIFY2(box.text.contains(error_box), qPrintable(box.text));
        QCOMPARE(box.text.contains(u"„tasks_log.tmp.bak-20261214-091502“"_s), backup);
    }
    const QStringList copies = QDir::current().entryList({u"tasks_log.tmp.bak-*"_s});
    QCOMPARE(copies, backup ? QStringList{u"tasks_log.tmp.bak-20261214-091502"_s} : QStringList());
    if (backup)
        QCOMPARE(file_bytes(copies.at(0)), file);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), file);

    // The save at closing writes the table and makes no further copy.
    root->show();
    QVERIFY(root->close());
    QCOMPARE(boxes->shown.size(), error_box.isEmpty() ? 0 : 1);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s),
             rows.isEmpty() ? QByteArray() : rows.join('\n') + '\n');
    QCOMPARE(QDir::current().entryList({u"tasks_log.tmp.bak-*"_s}), copies);
    if (backup)
        QCOMPARE(file_bytes(copies.at(0)), file);
}

void TestTaskLogger::outside_change_is_shown_when_saving_data() {
    QTest::addColumn<bool>("closing");
    QTest::newRow("Stop") << false;
    QTest::newRow("closing the window") << true;
}

void TestTaskLogger::outside_change_is_shown_when_saving() {
    QFETCH(bool, closing);
    open_prepared_window();
    QFile log(u"tasks_log.tmp"_s);
    QVERIFY(log.open(QIODevice::Append));
    QVERIFY(log.write(STOPPED_LINE) > 0);
    log.close();

    if (closing) {
        root->show();
        QVERIFY(root->close());
    } else {
        click_button("stop_button");
        QCOMPARE(widget<QLabel>("status_label")->text(), u"Task gestoppt: Übergabe vorbereiten"_s);
    }
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).title, u"Fehler"_s);
    QVERIFY2(boxes->shown.at(0).text.contains(u"„tasks_log.tmp.bak-20261214-091502“"_s),
             qPrintable(boxes->shown.at(0).text));
    QCOMPARE(file_bytes(u"tasks_log.tmp.bak-20261214-091502"_s),
             log_of({0, 1, 2, 3}) + STOPPED_LINE);
}

void TestTaskLogger::only_the_later_running_line_can_be_stopped() {
    const QByteArray earlier = "2026-12-14|08:00:00|||Früher|No Image|Running";
    const QByteArray later = "2026-12-14|09:00:00|||Später|No Image|Running";
    write_file(u"tasks_log.tmp"_s, earlier + "\n" + later + "\n");
    open_window();
    QCOMPARE(logger->running_task().row(), 1);

    QTest::mouseClick(widget<QPushButton>("stop_button"), Qt::LeftButton);
    auto* tree = widget<QTableView>("tree");
    QCOMPARE(row_values(tree, 0).join(u'|'), QString::fromUtf8(earlier));
    QCOMPARE(row_values(tree, 1).at(6), u"Stopped"_s);
    QCOMPARE(row_values(tree, 1).at(3), u"0:15:02"_s);
    QTest::mouseClick(widget<QPushButton>("stop_button"), Qt::LeftButton);
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).text, u"Kein aktiver Task zum Stoppen"_s);
    QCOMPARE(row_values(tree, 0).at(6), u"Running"_s);
}

void TestTaskLogger::long_log_shows_newest_rows_until_painted_data() {
    QTest::addColumn<QByteArray>("first_line");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("running_row");
    QTest::addColumn<int>("error_boxes");
    QTest::newRow("running task at the top") << RUNNING_LINE << 3001 << 0 << 0;
    // The whole reading stops there, so the newest rows shown first go.
    QTest::newRow("invalid UTF-8 at the top") << QByteArray("\xff|||||") << 0 << -1 << 1;
}

void TestTaskLogger::long_log_shows_newest_rows_until_painted() {
    QFETCH(QByteArray, first_line);
    QFETCH(int, rows);
    QFETCH(int, running_row);
    QFETCH(int, error_boxes);
    write_file(u"tasks_log.tmp"_s, long_log(first_line));
    open_window();

    auto* tree = widget<QTableView>("tree");
    const int shown_first = tree->model()->rowCount();
    QVERIFY2(shown_first > 0 && shown_first < 3000, qPrintable(QString::number(shown_first)));
    QCOMPARE(row_values(tree, shown_first - 1).join(u'|'), QString::fromUtf8(STOPPED_LINE));
    QVERIFY(boxes->shown.isEmpty());

    root->show();
    QTRY_COMPARE(tree->model()->rowCount(), rows);
    QCOMPARE(logger->running_task().row(), running_row);
    QCOMPARE(boxes->shown.size(), error_boxes);
    QCOMPARE(widget<QLabel>("status_label")->text() == u"Gespeicherte Tasks geladen"_s,
             error_boxes == 0);
}

void TestTaskLogger::operations_act_on_the_whole_long_log_data() {
    QTest::addColumn<Operation>("operation");
    // Pressed while the window paints for the first time and reads the whole
    // log beside it, before it has taken that reading in.
    QTest::addColumn<bool>("painted");
    QTest::newRow("Stop") << Operation::Stop << false;
    QTest::newRow("Start") << Operation::Start << false;
    QTest::newRow("closing") << Operation::Closing << false;
    QTest::newRow("Stop, while the whole log is read") << Operation::Stop << true;
    QTest::newRow("Start, while the whole log is read") << Operation::Start << true;
}

// Before the first paint the table holds only the newest rows; an operation
// then must neither miss the running task above them nor save them alone.
void TestTaskLogger::operations_act_on_the_whole_long_log() {
    QFETCH(Operation, operation);
    QFETCH(bool, painted);
    const QByteArray log = long_log(RUNNING_LINE);
    write_file(u"tasks_log.tmp"_s, log);
    open_window();
    auto* tree = widget<QTableView>("tree");
    QVERIFY(tree->model()->rowCount() < 3000);
    if (painted) {
        root->show();
        root->repaint();
    }

    QByteArray expected = log;
    if (operation == Operation::Stop) {
        QTest::mouseClick(widget<QPushButton>("stop_button"), Qt::LeftButton);
        QCOMPARE(row_values(tree, 0).at(6), u"Stopped"_s);
        expected = row_values(tree, 0).join(u'|').toUtf8() + log.sliced(log.indexOf('\n'));
    } else if (operation == Operation::Start) {
        type_text(widget<QLineEdit>("input_text"), u"Neu"_s);
        QTest::keyClick(widget<QLineEdit>("input_text"), Qt::Key_Return);
        QCOMPARE(boxes->shown.size(), 1);
        QCOMPARE(boxes->shown.at(0).text, u"Es läuft bereits ein Task."_s);
    } else {
        root->show();
        QVERIFY(root->close());
    }
    QCOMPARE(tree->model()->rowCount(), 3001);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), expected);
    if (operation == Operation::Stop)
        QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.value(0).text));
    QCOMPARE(QDir().entryList({u"tasks_log.tmp.bak-*"_s}), QStringList());
}

namespace {
// Who holds the log's lock when a second copy starts.
enum class Holder { WindowHere, WindowThroughLink, KilledProcess, Editor };
} // namespace
Q_DECLARE_METATYPE(Holder)

namespace {

// The lock taken by a program of the name `program`, which Qt writes into the
// lock file: the helper copied under that name into `programs`, running in
// `process` until it goes.
bool hold_lock_as(const QString& program, const QTemporaryDir& programs, QProcess& process) {
    const QString copy = programs.filePath(program);
    if (!QFile::copy(QStringLiteral(LOG_FILE_HELPER), copy))
        return false;
    process.start(copy, {u"hold-lock"_s, QDir::currentPath()});
    return process.waitForReadyRead(10000) && process.readLine().trimmed() == "locked";
}

} // namespace

void TestTaskLogger::leave_lock_of_killed_copy() {
    QProcess process;
    process.start(QStringLiteral(LOG_FILE_HELPER), {u"hold-lock"_s, QDir::currentPath()});
    QVERIFY(process.waitForReadyRead(10000));
    process.kill();
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(QFileInfo::exists(u"tasks_log.tmp.lock"_s));
}

void TestTaskLogger::second_copy_waits_for_the_lock_data() {
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<bool>("refused");
    QTest::newRow("window in the same folder") << Holder::WindowHere << true;
    QTest::newRow("window on the same log through a link from another folder")
        << Holder::WindowThroughLink << true;
    QTest::newRow("killed copy") << Holder::KilledProcess << false;
    QTest::newRow("pensumo-bearbeiten") << Holder::Editor << true;
}

// A refused copy changes nothing on disk, not even a copy of a partly read
// log; the lock of a copy that was killed blocks nobody.
void TestTaskLogger::second_copy_waits_for_the_lock() {
    QFETCH(Holder, holder);
    QFETCH(bool, refused);
    write_file(u"tasks_log.tmp"_s, STOPPED_LINE + "\nkaputt\n");
    QTemporaryDir beside;
    QVERIFY(beside.isValid());
    QTemporaryDir programs;
    QProcess editor;
    if (holder == Holder::KilledProcess)
        leave_lock_of_killed_copy();
    else if (holder == Holder::Editor)
        QVERIFY(hold_lock_as(u"pensumo-bearbeiten"_s, programs, editor));
    else
        open_window();
    const QStringList entries = folder_entries();
    const QByteArray log = file_bytes(u"tasks_log.tmp"_s);
    if (holder == Holder::WindowThroughLink) {
        QVERIFY(
            QFile::link(folder->filePath(u"tasks_log.tmp"_s), beside.filePath(u"tasks_log.tmp"_s)));
        QVERIFY(QDir::setCurrent(beside.path()));
    }

    QWidget second_root;
    try {
        TaskLogger second(&second_root);
        QVERIFY2(!refused, "a second copy opened a log that another one holds");
        QCOMPARE(second_root.findChild<QTableView*>(u"tree"_s)->model()->rowCount(), 1);
        QVERIFY(boxes->shown.isEmpty());
    } catch (const StartupError& refusal) {
        QVERIFY(refused);
        QCOMPARE(refusal.message(),
                 holder == Holder::Editor
                     ? u"Das Protokoll in diesem Ordner wird gerade mit pensumo-bearbeiten "_s
                       u"bearbeitet. Bitte die Bearbeitung beenden und Pensumo dann erneut "_s
                       u"starten."_s
                     : u"Pensumo ist in diesem Ordner bereits geöffnet. Bitte das offene "_s
                       u"Fenster verwenden."_s);
    }
    editor.kill();
    editor.waitForFinished(10000);
    QCOMPARE(folder_entries(beside.path()),
             holder == Holder::WindowThroughLink ? QStringList{u"tasks_log.tmp"_s} : QStringList());
    QVERIFY(QDir::setCurrent(folder->path()));
    if (!refused)
        return;
    QCOMPARE(folder_entries(), entries);
    QCOMPARE(file_bytes(u"tasks_log.tmp"_s), log);
    if (holder != Holder::Editor)
        QCOMPARE(widget<QTableView>("tree")->model()->rowCount(), 1);
}

QTEST_MAIN(TestTaskLogger)
#include "test_task_logger.moc"
