// SPDX-License-Identifier: GPL-3.0-or-later
// The window's widgets and their look, built once by the constructor.
#include "task_logger.h"
#include "tasklog/task_log.h"
#include "window/flat_widgets.h"
#include "window/styles.h"
#include "window/texts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <limits>

namespace {

// A frame that paints its own background instead of showing its parent's,
// with a sunken or raised edge shaded from that colour. Only these roles are
// set; the others still come from the parent.
void fill_frame(QFrame* frame, const char* colour, const char* text_colour) {
    const QColor background(colour);
    QPalette palette;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Light, background.lighter(115));
    palette.setColor(QPalette::Dark, background.darker(150));
    palette.setColor(QPalette::WindowText, QColor(text_colour));
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
}

// The window's background reaches the table through the palette; the table's
// header and scroll bar shade themselves from the window colour and keep the
// application's.
void keep_application_window_colour(QWidget* widget) {
    const QPalette application = QApplication::palette(widget);
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, application.brush(group, QPalette::Window));
    widget->setPalette(palette);
}

// Every rendering in the resource, one per size. Each is read as PNG outright:
// a reader left to guess the format asks every image plugin first and so
// loads them all, the SVG one with the SVG module included.
QIcon window_icon() {
    const QDir renderings(QStringLiteral(":/icons"));
    QIcon icon;
    for (const QString& name : renderings.entryList(QDir::Files)) {
        QImageReader reader(renderings.filePath(name), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

QFrame* make_frame(const char* name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QPushButton* make_button(const char* name, const QString& text, bool accent, QWidget* parent) {
    const QColor colour(accent ? ACCENT_COLOR : PRIMARY_COLOR);
    const QColor active_colour(accent ? ACCENT_ACTIVE_COLOR : SECONDARY_COLOR);
    auto* button = new FlatButton(text, colour, active_colour, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(FONT_BOLD.font());
    button->setMinimumWidth(button->fontMetrics().averageCharWidth() * BUTTON_WIDTH_CHARS);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QHBoxLayout* make_row(QFrame* frame) {
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 5, 0, 5);
    row->setSpacing(4);
    return row;
}

// Widgets side by side from the left.
void fill_row(QFrame* frame, std::initializer_list<QWidget*> widgets) {
    QHBoxLayout* row = make_row(frame);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
}

} // namespace

void TaskLogger::setup_ui() {
    setup_window();
    auto* window_layout = new QVBoxLayout(root);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->setSpacing(0);
    window_layout->addWidget(build_header());

    QFrame* content_frame = make_frame("content_frame", root);
    auto* content_layout = new QVBoxLayout(content_frame);
    content_layout->setContentsMargins(10, 10, 10, 10);
    content_layout->setSpacing(0);
    window_layout->addWidget(content_frame, 1);

    content_layout->addWidget(build_table(content_frame), 1);
    content_layout->addSpacing(10);
    content_layout->addWidget(build_input_row(content_frame));
    build_button_rows(content_frame, content_layout);
    content_layout->addSpacing(10);
    content_layout->addWidget(build_status_line(content_frame));
    set_tab_order();
}

void TaskLogger::set_window_icon() {
    root->setWindowIcon(window_icon());
}

void TaskLogger::setup_window() {
    root->setWindowTitle(texts::TITLE);
    root->resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    root->setObjectName(QStringLiteral("root"));
    // A window paints its background with its palette's window colour.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(BG_COLOR));
    root->setPalette(palette);
}

QFrame* TaskLogger::build_header() {
    QFrame* header_frame = make_frame("header_frame", root);
    fill_frame(header_frame, PRIMARY_COLOR, "white");
    auto* header_layout = new QVBoxLayout(header_frame);
    header_layout->setContentsMargins(0, 15, 0, 15);
    auto* title_label = new QLabel(texts::TITLE, header_frame);
    title_label->setObjectName(QStringLiteral("title_label"));
    title_label->setFont(TITLE_FONT.font());
    title_label->setAlignment(Qt::AlignCenter);
    header_layout->addWidget(title_label);
    return header_frame;
}

QTableView* TaskLogger::build_table(QWidget* parent) {
    tree = new BorderedTableView(parent);
    tree->setObjectName(QStringLiteral("tree"));
    keep_application_window_colour(tree);
    tree->setAccessibleName(texts::TABLE_NAME);
    tree->setAccessibleDescription(texts::TABLE_DESCRIPTION);
    tree->setModel(task_log.model());
    for (int column = 0; column < int(texts::COLUMN_HEADINGS.size()); ++column)
        task_log.model()->setHeaderData(column, Qt::Horizontal, texts::COLUMN_HEADINGS.at(column));
    // A table view keeps no per-row items, and fixed row heights spare it from
    // measuring rows, so a log of years costs no more than its bytes.
    tree->verticalHeader()->hide();
    tree->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tree->verticalHeader()->setDefaultSectionSize(tree->fontMetrics().height() + ROW_PADDING);
    tree->setShowGrid(false);
    tree->setWordWrap(false);
    tree->setTabKeyNavigation(false);
    tree->setSortingEnabled(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tree->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The text from the left, every value of fixed form centred.
    tree->setItemDelegate(new AlignedCells(Qt::AlignCenter, tree));
    tree->setItemDelegateForColumn(TEXT_FIELD,
                                   new AlignedCells(Qt::AlignLeft | Qt::AlignVCenter, tree));
    tree->horizontalHeader()->setHighlightSections(false);
    tree->horizontalHeader()->setSectionsMovable(false);
    tree->horizontalHeader()->setStretchLastSection(false);
    set_column_widths();
    return tree;
}

// Neither a heading nor a value the program writes gets clipped, whatever
// font stands in for "Segoe UI" and whatever the scale.
void TaskLogger::set_column_widths() {
    static_assert(COLUMN_WIDTHS.size() == texts::COLUMN_HEADINGS.size());
    for (int column = 0; column < int(COLUMN_WIDTHS.size()); ++column) {
        const ColumnWidth& width = COLUMN_WIDTHS.at(column);
        const int value_width =
            tree->fontMetrics().horizontalAdvance(QString::fromLatin1(width.widest_value)) +
            CELL_MARGIN;
        tree->setColumnWidth(
            column, std::max({width.pixels, tree->horizontalHeader()->sectionSizeHint(column),
                              value_width}));
    }
}

QFrame* TaskLogger::build_input_row(QWidget* parent) {
    QFrame* input_frame = make_frame("input_frame", parent);
    input_text = new BorderedLineEdit(input_frame);
    input_text->setObjectName(QStringLiteral("input_text"));
    input_text->setAccessibleName(texts::INPUT_NAME);
    input_text->setAccessibleDescription(texts::INPUT_DESCRIPTION);
    input_text->setFont(FONT.font());
    // Texts have no length limit; the field's default would cut a long paste.
    input_text->setMaxLength(std::numeric_limits<int>::max());
    input_text->setFixedWidth(input_text->fontMetrics().averageCharWidth() * INPUT_WIDTH_CHARS);
    fill_row(input_frame, {input_text});
    return input_frame;
}

void TaskLogger::build_button_rows(QFrame* parent, QBoxLayout* layout) {
    QFrame* row_1 = make_frame("button_row_1", parent);
    start_button = make_button("start_button", texts::START_BUTTON, false, row_1);
    stop_button = make_button("stop_button", texts::STOP_BUTTON, true, row_1);
    fill_row(row_1, {start_button, stop_button});
    layout->addWidget(row_1);

    QFrame* row_2 = make_frame("button_row_2", parent);
    clear_button = make_button("clear_button", texts::CLEAR_BUTTON, true, row_2);
    delete_button = make_button("delete_button", texts::DELETE_BUTTON, true, row_2);
    fill_row(row_2, {clear_button, delete_button});
    layout->addWidget(row_2);
}

QFrame* TaskLogger::build_status_line(QWidget* parent) {
    status_frame = make_frame("status_frame", parent);
    status_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fill_frame(status_frame, STATUS_BG_COLOR, STATUS_TEXT_COLOR);
    auto* status_layout = new QHBoxLayout(status_frame);
    status_layout->setContentsMargins(2, 2, 2, 2);
    status_label = new QLabel(texts::READY, status_frame);
    status_label->setObjectName(QStringLiteral("status_label"));
    status_label->setAccessibleName(texts::STATUS_NAME);
    status_label->setAccessibleDescription(status_label->text());
    status_label->setFont(STATUS_FONT.font());
    status_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_layout->addWidget(status_label);
    return status_frame;
}

void TaskLogger::set_tab_order() {
    QWidget::setTabOrder(input_text, start_button);
    QWidget::setTabOrder(start_button, stop_button);
    QWidget::setTabOrder(stop_button, clear_button);
    QWidget::setTabOrder(clear_button, delete_button);
    QWidget::setTabOrder(delete_button, tree);
    input_text->setFocus();
}
