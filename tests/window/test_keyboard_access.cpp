// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/styles.h"
#include "window/window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Works a shown window with key events and pointer moves, then checks what a person without a
// mouse or without sight depends on: where the focus goes, how a control is drawn, what a screen
// reader is told and which key answers a question. Init opens a new window for every test and data
// row, with the entry field focused at the start. Expected colours come from the style constants,
// so the drawing tests follow a change of palette. This helper returns what the accessibility
// interface reports, or an empty string for an object that has none.
QString accessible_text(QObject* object, QAccessible::Text kind) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(kind) : QString();
}

} // namespace

// The window used without a mouse, and what it tells a screen reader.
class TestKeyboardAccess : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tab_walks_the_controls_in_order();
    void space_presses_the_focused_button();
    void controls_are_drawn_for_their_state_data();
    void controls_are_drawn_for_their_state();
    void controls_have_german_accessible_names_data();
    void controls_have_german_accessible_names();
    void status_change_is_announced();
    void question_answers_return_and_escape_data();
    void question_answers_return_and_escape();
    void window_has_the_application_icon();
};

void TestKeyboardAccess::init() {
    enter_fresh_folder();
    open_window();
    root->show();
    // Only an active window has a focused widget. Without the wait, focusWidget() could still be
    // null when a test sends its first key.
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
}

void TestKeyboardAccess::cleanup() {
    leave_folder();
}

void TestKeyboardAccess::tab_walks_the_controls_in_order() {
    // Starts with the control that has the focus on opening; both loops below count from there.
    const QList<QWidget*> order{widget("input_text"),    widget("start_button"),
                                widget("stop_button"),   widget("clear_button"),
                                widget("delete_button"), widget("tree")};
    QCOMPARE(QApplication::focusWidget(), order.first());
    // The remainder closes the circle: with six controls, step 6 gives index 0, so Tab in the
    // table must lead back to the entry field and not move between cells.
    for (int step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order.at(step % order.size()));
    }
    // The forward loop ended on the first control, so the first Shift+Tab has to reach index 5,
    // the table, and the last one index 0.
    for (int step = order.size() - 1; step >= 0; --step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order.at(step));
    }
}

void TestKeyboardAccess::space_presses_the_focused_button() {
    QTest::keyClicks(widget("input_text"), u"Angebot schreiben"_s);
    QTest::keyClick(widget("input_text"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), widget("start_button"));
    // keyClick sends press and release; a button acts on the release.
    QTest::keyClick(widget("start_button"), Qt::Key_Space);

    auto* tree = widget<QTableView>("tree");
    QCOMPARE(tree->model()->rowCount(), 1);
    // Column 6, the seventh, holds the task's status.
    QCOMPARE(tree->model()->index(0, 6).data().toString(), u"Running"_s);
    QVERIFY(boxes->shown.isEmpty());
}

void TestKeyboardAccess::controls_are_drawn_for_their_state_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("pointer_over");
    QTest::addColumn<bool>("held_down");
    // Width of the edge in pixels, counted from the left: the last edge pixel is at mark_width - 1
    // and the first inside pixel at mark_width. A width of 2 compares x = 1 and x = 2.
    QTest::addColumn<int>("mark_width");
    QTest::addColumn<QColor>("edge");
    QTest::addColumn<QColor>("inside");
    const QColor white(Qt::white), border(BORDER_COLOR), primary(PRIMARY_COLOR);
    const QColor secondary(SECONDARY_COLOR), accent(ACCENT_COLOR);
    const QColor accent_active(ACCENT_ACTIVE_COLOR);
    QTest::newRow("entry field") << u"input_text"_s << false << false << false << 1 << border
                                 << white;
    QTest::newRow("entry field, focused")
        << u"input_text"_s << true << false << false << 1 << primary << white;
    QTest::newRow("table") << u"tree"_s << false << false << false << 1 << border << white;
    QTest::newRow("table, focused") << u"tree"_s << true << false << false << 1 << primary << white;
    QTest::newRow("button") << u"start_button"_s << false << false << false << 2 << primary
                            << primary;
    QTest::newRow("button, focused")
        << u"start_button"_s << true << false << false << 2 << secondary << primary;
    // Face and edge darken together, so the edge does not stand out until the button is focused as
    // well.
    QTest::newRow("button, pointer over")
        << u"start_button"_s << false << true << false << 2 << secondary << secondary;
    QTest::newRow("button, pointer over, focused")
        << u"start_button"_s << true << true << false << 2 << white << secondary;
    QTest::newRow("accent button")
        << u"delete_button"_s << false << false << false << 2 << accent << accent;
    QTest::newRow("accent button, focused")
        << u"delete_button"_s << true << false << false << 2 << secondary << accent;
    QTest::newRow("accent button, pointer over")
        << u"clear_button"_s << false << true << false << 2 << accent_active << accent_active;
    // Focused is true because Space goes to a button only while it has the focus. The pointer is
    // elsewhere, so the darker face comes from the key alone.
    QTest::newRow("accent button, held by Space")
        << u"stop_button"_s << true << false << true << 2 << white << accent_active;
}

// Focus changes a control's edge, all around and only as wide as the mark.
// A button's face darkens under the pointer and while held down; a focused
// button's edge then turns white, so it still stands out against the face.
void TestKeyboardAccess::controls_are_drawn_for_their_state() {
    QFETCH(QString, name);
    QFETCH(bool, focused);
    QFETCH(bool, pointer_over);
    QFETCH(bool, held_down);
    QFETCH(int, mark_width);
    QFETCH(QColor, edge);
    QFETCH(QColor, inside);
    QWidget* control = widget(qPrintable(name));
    // The entry field has the focus on opening, so an unfocused row must first move it away. The
    // entry field's own rows use the Stop button for that.
    widget(name == u"input_text"_s ? "stop_button" : "input_text")->setFocus(Qt::TabFocusReason);
    if (focused)
        control->setFocus(Qt::TabFocusReason);
    // Makes sure that the row draws the state it names before any pixel is judged.
    QCOMPARE(control->hasFocus(), focused);
    // The pointer may rest where an earlier test left it; only moving onto
    // the control makes it count as over it.
    QTest::mouseMove(widget("status_label"));
    if (pointer_over)
        QTest::mouseMove(control);
    // Pressed without release, so the button is still down when it is drawn.
    if (held_down)
        QTest::keyPress(control, Qt::Key_Space);

    // Renders the widget into an image of its own, so other windows on the screen cannot cover it.
    const QImage image = control->grab().toImage();
    // Released before the comparisons: a failed one returns at once and would leave the key down.
    if (held_down)
        QTest::keyRelease(control, Qt::Key_Space);
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    const int middle = image.height() / 2;
    // The four corners show that the edge runs all around and is not rounded; the fifth point,
    // halfway down the left side, shows that it is as wide as stated.
    for (const QPoint point : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                               QPoint(right, bottom), QPoint(mark_width - 1, middle)})
        QCOMPARE(image.pixelColor(point), edge);
    QCOMPARE(image.pixelColor(mark_width, middle), inside);
}

void TestKeyboardAccess::controls_have_german_accessible_names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessible_name");
    QTest::newRow("entry field") << u"input_text"_s << u"Tasktext"_s;
    QTest::newRow("table") << u"tree"_s << u"Taskliste"_s;
    QTest::newRow("status line") << u"status_label"_s << u"Statuszeile"_s;
    // This button is expected to be known by its visible text, so changing the label changes what
    // is read out.
    QTest::newRow("button by its text") << u"clear_button"_s << u"Alle löschen"_s;
}

void TestKeyboardAccess::controls_have_german_accessible_names() {
    QFETCH(QString, name);
    QFETCH(QString, accessible_name);
    QCOMPARE(accessible_text(widget(qPrintable(name)), QAccessible::Name), accessible_name);
}

// The name stays fixed and says which element it is; the changing message is in the description.
// Both are read again after the start, so a message that replaced the name would fail.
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
    // Takes away the recorder that answers dialogs for the other tests, so that a real message box
    // opens.
    boxes.reset();
    // Has to be queued before confirm(), which does not return until it is answered. The timer
    // fires in the dialog's own event loop, when the box is already the active modal widget.
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<QMessageBox*>(box));
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(message_box::confirm(root.get(), u"Alle Tasks löschen?"_s), answer);
}

// A rendering for every usual size, drawn from the application's icon, and
// no SVG module loaded for it. It comes once the window has been drawn.
void TestKeyboardAccess::window_has_the_application_icon() {
    // The icon is not there yet when init() ends. QTRY_VERIFY keeps handling events and checks
    // again until it appears or the time runs out.
    QTRY_VERIFY(!root->windowIcon().availableSizes().isEmpty());
    const QIcon icon = root->windowIcon();
    for (const int side : {16, 22, 24, 32, 48, 64, 128}) {
        // Checked besides the pixmap's size, because a size on the list has a rendering of its own
        // and is not scaled from another.
        QVERIFY2(icon.availableSizes().contains(QSize(side, side)),
                 qPrintable(QString::number(side)));
        QCOMPARE(icon.pixmap(side).toImage().size(), QSize(side, side));
    }
    // The stopwatch's button, at the top of the 128 × 128 drawing.
    QCOMPARE(icon.pixmap(128).toImage().pixelColor(64, 10), QColor(PRIMARY_COLOR));
    // Linux lists here every library mapped into this process. It is read last, after pixmaps were
    // drawn, so a module loaded only on drawing would be found too.
    QFile maps(u"/proc/self/maps"_s);
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("libQt6Svg"));
}

QTEST_MAIN(TestKeyboardAccess)
#include "test_keyboard_access.moc"
