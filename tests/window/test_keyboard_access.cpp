#include "tasklog/clock.h"
#include "window/message_box.h"
#include "window/task_logger.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString accessible_text(QObject* object, QAccessible::Text kind) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(kind) : QString();
}

} // namespace

// The window used without a mouse, and what it tells a screen reader.
class TestKeyboardAccess : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tab_walks_the_controls_in_order();
    void space_presses_the_focused_button();
    void controls_have_german_accessible_names_data();
    void controls_have_german_accessible_names();
    void status_change_is_announced();
    void question_answers_return_and_escape_data();
    void question_answers_return_and_escape();
    void window_has_the_application_icon();

private:
    void open_window();
    QWidget* widget(const char* name) const {
        auto* found = root->findChild<QWidget*>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString previous_folder;
    std::unique_ptr<QWidget> root;
    std::unique_ptr<TaskLogger> logger;
    std::unique_ptr<MessageBoxPreset> boxes;
};

void TestKeyboardAccess::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    previous_folder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
    boxes = std::make_unique<MessageBoxPreset>();
    Clock::set_source([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 15, 2)); });
    open_window();
}

void TestKeyboardAccess::cleanup() {
    logger.reset();
    root.reset();
    boxes.reset();
    Clock::reset_source();
    QDir::setCurrent(previous_folder);
    folder.reset();
}

void TestKeyboardAccess::open_window() {
    root = std::make_unique<QWidget>();
    logger = std::make_unique<TaskLogger>(root.get());
    root->show();
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
}

void TestKeyboardAccess::tab_walks_the_controls_in_order() {
    const QList<QWidget*> order{widget("input_text"),    widget("start_button"),
                                widget("stop_button"),   widget("clear_button"),
                                widget("delete_button"), widget("tree")};
    QCOMPARE(QApplication::focusWidget(), order.first());
    for (int step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order.at(step % order.size()));
    }
    for (int step = order.size() - 1; step >= 0; --step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order.at(step));
    }
}

void TestKeyboardAccess::space_presses_the_focused_button() {
    QTest::keyClicks(widget("input_text"), u"Angebot schreiben"_s);
    QTest::keyClick(widget("input_text"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), widget("start_button"));
    QTest::keyClick(widget("start_button"), Qt::Key_Space);

    auto* tree = static_cast<QTableView*>(widget("tree"));
    QCOMPARE(tree->model()->rowCount(), 1);
    QCOMPARE(tree->model()->index(0, 6).data().toString(), u"Running"_s);
    QVERIFY(boxes->shown.isEmpty());
}

void TestKeyboardAccess::controls_have_german_accessible_names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessible_name");
    QTest::newRow("entry field") << u"input_text"_s << u"Tasktext"_s;
    QTest::newRow("table") << u"tree"_s << u"Taskliste"_s;
    QTest::newRow("status line") << u"status_label"_s << u"Statuszeile"_s;
    QTest::newRow("button by its text") << u"clear_button"_s << u"Alle löschen"_s;
}

void TestKeyboardAccess::controls_have_german_accessible_names() {
    QFETCH(QString, name);
    QFETCH(QString, accessible_name);
    QCOMPARE(accessible_text(widget(qPrintable(name)), QAccessible::Name), accessible_name);
}

void TestKeyboardAccess::status_change_is_announced() {
    QLabel* status = root->findChild<QLabel*>(u"status_label"_s);
    QCOMPARE(accessible_text(status, QAccessible::Description), u"Bereit"_s);
    QTest::keyClicks(widget("input_text"), u"Angebot"_s);
    QTest::keyClick(widget("input_text"), Qt::Key_Return);

    QCOMPARE(accessible_text(status, QAccessible::Name), u"Statuszeile"_s);
    QCOMPARE(accessible_text(status, QAccessible::Description), u"Task gestartet: Angebot"_s);
}

void TestKeyboardAccess::question_answers_return_and_escape_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Return says yes") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape says no") << int(Qt::Key_Escape) << false;
}

void TestKeyboardAccess::question_answers_return_and_escape() {
    QFETCH(int, key);
    QFETCH(bool, answer);
    boxes.reset();
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<QMessageBox*>(box));
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(message_box::confirm(root.get(), u"Alle Tasks löschen?"_s), answer);
}

void TestKeyboardAccess::window_has_the_application_icon() {
    QVERIFY(!root->windowIcon().pixmap(64).isNull());
}

QTEST_MAIN(TestKeyboardAccess)
#include "test_keyboard_access.moc"
