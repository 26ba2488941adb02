#include "tasklog/clock.h"
#include "window/message_box.h"
#include "window/task_logger.h"
#include "window/translations.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QStringList row_values(const QTreeView* tree, int row) {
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

} // namespace

// Each test runs in a fresh working folder with its own window.
class TestTaskLogger : public QObject {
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

private:
    void open_window();
    template <typename T> T* widget(const char* name) const {
        T* found = root->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    void set_clock(const QDateTime& now) {
        Clock::set_source([now] { return now; });
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString previous_folder;
    std::unique_ptr<QWidget> root;
    std::unique_ptr<TaskLogger> logger;
    std::unique_ptr<MessageBoxPreset> boxes;
};

void TestTaskLogger::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    previous_folder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
    boxes = std::make_unique<MessageBoxPreset>();
    set_clock(QDateTime(QDate(2026, 12, 14), QTime(9, 15, 2)));
}

void TestTaskLogger::cleanup() {
    logger.reset();
    root.reset();
    boxes.reset();
    Clock::reset_source();
    QDir::setCurrent(previous_folder);
    folder.reset();
}

void TestTaskLogger::open_window() {
    root = std::make_unique<QWidget>();
    logger = std::make_unique<TaskLogger>(root.get());
    register_close_handler(root.get(), logger.get());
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

    auto* tree = widget<QTreeView>("tree");
    QVERIFY(!tree->rootIsDecorated());
    QVERIFY(tree->uniformRowHeights());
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

    auto* tree = widget<QTreeView>("tree");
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

    QCOMPARE(row_values(widget<QTreeView>("tree"), 0),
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
    auto* tree = widget<QTreeView>("tree");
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

    QCOMPARE(widget<QTreeView>("tree")->model()->rowCount(), 0);
    QCOMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.at(0).text,
             u"Der Task-Name darf weder „|“ noch einen Zeilenumbruch enthalten."_s);
    QCOMPARE(input->text(), u"Teil A\nTeil B\rTeil C"_s);
    QVERIFY(!QFileInfo::exists(u"tasks_log.tmp"_s));
}

void TestTaskLogger::unreadable_running_entry_is_not_stopped() {
    QFile log(u"tasks_log.tmp"_s);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("14.12.2026|09:00:00|||Alter Eintrag|No Image|Running\n");
    log.close();
    open_window();
    auto* status = widget<QLabel>("status_label");
    const QString status_before = status->text();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"14\\.12\\.2026 09:00:00"_s));
    QTest::mouseClick(widget<QPushButton>("stop_button"), Qt::LeftButton);

    QVERIFY(boxes->shown.isEmpty());
    QCOMPARE(logger->running_task().row(), 0);
    QCOMPARE(row_values(widget<QTreeView>("tree"), 0).at(6), u"Running"_s);
    QCOMPARE(status->text(), status_before);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("14.12.2026|09:00:00|||Alter Eintrag|No Image|Running\n"));
}

void TestTaskLogger::closing_saves_running_task() {
    open_window();
    type_text(widget<QLineEdit>("input_text"), u"Über Nacht"_s);
    QTest::keyClick(widget<QLineEdit>("input_text"), Qt::Key_Return);
    root->show();
    root->close();

    QFile log(u"tasks_log.tmp"_s);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), u"2026-12-14|09:15:02|||Über Nacht|No Image|Running\n"_s.toUtf8());
    logger.reset();
    root.reset();

    open_window();
    QCOMPARE(logger->running_task().row(), 0);
    QCOMPARE(widget<QLabel>("status_label")->text(), u"Gespeicherte Tasks geladen"_s);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(9, 15, 2)));
    QTest::mouseClick(widget<QPushButton>("stop_button"), Qt::LeftButton);
    QCOMPARE(row_values(widget<QTreeView>("tree"), 0).at(3), u"24:00:00"_s);
}

void TestTaskLogger::picture_folder_is_created_only_when_missing() {
    open_window();
    QVERIFY(QFileInfo(u"task_images"_s).isDir());
    logger.reset();
    root.reset();

    QVERIFY(QDir(u"task_images"_s).removeRecursively());
    QFile file(u"task_images"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kein Ordner");
    file.close();
    open_window();
    QVERIFY(QFileInfo(u"task_images"_s).isFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kein Ordner"));
}

void TestTaskLogger::removed_folder_stops_start_up() {
    // A removed working folder makes the lock fail even for root.
    QVERIFY(QDir(folder->path()).removeRecursively());
    root = std::make_unique<QWidget>();
    try {
        TaskLogger failing(root.get());
        QFAIL("start-up went on in a removed folder");
    } catch (const StartupError& failure) {
        QCOMPARE(failure.message(),
                 u"Die Sperrdatei „tasks_log.tmp.lock“ konnte nicht angelegt werden."_s);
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

QTEST_MAIN(TestTaskLogger)
#include "test_task_logger.moc"
