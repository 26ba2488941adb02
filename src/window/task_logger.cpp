// SPDX-License-Identifier: GPL-3.0-or-later
#include "task_logger.h"

#include "logfile/log_file.h"
#include "tasklog/columns.h"
#include "tasklog/task_table_model.h"
#include "window/styles.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <limits>

namespace {

// Only widgets of the window itself are selected, so message boxes, which
// inherit the window's sheet, keep their usual look.
QString style_sheet() {
    return QStringLiteral(R"(
        #root, #content_frame, #input_frame, #button_row_1, #button_row_2 { background: %1; }
        #header_frame, #title_label { background: %2; color: white; }
        #input_text { background: white; color: %5; border: 1px solid #9aa3ad;
                      padding: 3px 2px; }
        #tree { border: 1px solid #9aa3ad; }
        #input_text:focus, #tree:focus { border-color: %2; }
        QPushButton[window_button="true"] { background: %2; color: white;
            border: 2px solid transparent; padding: 3px 6px; outline: none; }
        QPushButton[window_button="true"]:hover, QPushButton[window_button="true"]:pressed {
            background: %3; }
        QPushButton[accent="true"] { background: %4; }
        QPushButton[accent="true"]:hover, QPushButton[accent="true"]:pressed { background: %6; }
        QPushButton[window_button="true"]:focus { border-color: %3; }
        QPushButton[window_button="true"]:focus:hover,
        QPushButton[window_button="true"]:focus:pressed { border-color: white; }
        #status_frame, #status_label { background: %7; }
        #status_label { color: %8; }
    )")
        .arg(BG_COLOR, PRIMARY_COLOR, SECONDARY_COLOR, ACCENT_COLOR, TEXT_COLOR,
             ACCENT_ACTIVE_COLOR, STATUS_BG_COLOR, STATUS_TEXT_COLOR);
}

QFrame* make_frame(const char* name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QPushButton* make_button(const char* name, const QString& text, bool accent, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(FONT_BOLD.font());
    button->setProperty("window_button", true);
    button->setProperty("accent", accent);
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

// Creates the picture folder when nothing of its name exists; anything that
// does exist, even a dangling link, is left as it is.
void ensure_image_dir(const QString& name) {
    const std::filesystem::path path = name.toStdString();
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return;
    std::filesystem::create_directories(path, error);
    if (error)
        throw StartupError(QStringLiteral("Der Bilderordner „%1“ konnte nicht angelegt werden: %2")
                               .arg(name, QString::fromLocal8Bit(error.message())));
}

class CloseRequestFilter : public QObject {
public:
    CloseRequestFilter(QWidget* window, TaskLogger* logger)
        : QObject(window)
        , logger(logger) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || watched != parent() || logger->on_closing())
            return false;
        event->ignore();
        return true;
    }

private:
    TaskLogger* logger;
};

} // namespace

StartupError::StartupError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

QString StartupError::message() const {
    return QString::fromStdString(what());
}

TaskLogger::TaskLogger(QWidget* root)
    : root(root)
    , folder_lock(lock_file_name(temp_file)) {
    if (const std::optional<QString> refusal = lock_log_folder(folder_lock))
        throw StartupError(*refusal);
    root->setWindowTitle(QStringLiteral("Pensumo"));
    root->resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    root->setObjectName(QStringLiteral("root"));
    root->setWindowIcon(QIcon(QStringLiteral(":/icons/" PENSUMO_APP_ID ".svg")));
    root->setStyleSheet(style_sheet());
    ensure_image_dir(image_dir);
    setup_ui();
    connect_actions();
    load_entries();
}

void TaskLogger::setup_ui() {
    auto* window_layout = new QVBoxLayout(root);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->setSpacing(0);

    QFrame* header_frame = make_frame("header_frame", root);
    auto* header_layout = new QVBoxLayout(header_frame);
    header_layout->setContentsMargins(0, 15, 0, 15);
    auto* title_label = new QLabel(QStringLiteral("Pensumo"), header_frame);
    title_label->setObjectName(QStringLiteral("title_label"));
    title_label->setFont(TITLE_FONT.font());
    title_label->setAlignment(Qt::AlignCenter);
    header_layout->addWidget(title_label);
    window_layout->addWidget(header_frame);

    QFrame* content_frame = make_frame("content_frame", root);
    auto* content_layout = new QVBoxLayout(content_frame);
    content_layout->setContentsMargins(10, 10, 10, 10);
    content_layout->setSpacing(0);
    window_layout->addWidget(content_frame, 1);

    tree = new QTableView(content_frame);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setAccessibleName(QStringLiteral("Taskliste"));
    tree->setAccessibleDescription(QStringLiteral("Alle erfassten Tasks, der neueste unten"));
    model = new TaskTableModel(tree);
    tree->setModel(model);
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
    tree->horizontalHeader()->setHighlightSections(false);
    tree->horizontalHeader()->setSectionsMovable(false);
    tree->horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < int(COLUMNS.size()); ++column) {
        // Neither a heading nor a value the program writes gets clipped,
        // whatever font stands in for "Segoe UI" and whatever the scale.
        const ColumnSpec& column_shape = COLUMNS.at(column);
        const int value_width =
            tree->fontMetrics().horizontalAdvance(QString::fromLatin1(column_shape.widest_value)) +
            CELL_MARGIN;
        tree->setColumnWidth(
            column, std::max({column_shape.width, tree->horizontalHeader()->sectionSizeHint(column),
                              value_width}));
    }
    content_layout->addWidget(tree, 1);
    content_layout->addSpacing(10);

    QFrame* input_frame = make_frame("input_frame", content_frame);
    QHBoxLayout* input_row = make_row(input_frame);
    input_text = new QLineEdit(input_frame);
    input_text->setObjectName(QStringLiteral("input_text"));
    input_text->setAccessibleName(QStringLiteral("Tasktext"));
    input_text->setAccessibleDescription(
        QStringLiteral("Text des neuen Tasks; die Eingabetaste startet ihn"));
    input_text->setFont(FONT.font());
    // Texts have no length limit; the field's default would cut a long paste.
    input_text->setMaxLength(std::numeric_limits<int>::max());
    input_text->setFixedWidth(input_text->fontMetrics().averageCharWidth() * INPUT_WIDTH_CHARS);
    input_row->addWidget(input_text);
    input_row->addStretch();
    content_layout->addWidget(input_frame);

    QFrame* button_row_1 = make_frame("button_row_1", content_frame);
    QHBoxLayout* row_1 = make_row(button_row_1);
    start_button = make_button("start_button", QStringLiteral("Task starten"), false, button_row_1);
    stop_button = make_button("stop_button", QStringLiteral("Task beenden"), true, button_row_1);
    row_1->addWidget(start_button);
    row_1->addWidget(stop_button);
    row_1->addStretch();
    content_layout->addWidget(button_row_1);

    QFrame* button_row_2 = make_frame("button_row_2", content_frame);
    QHBoxLayout* row_2 = make_row(button_row_2);
    clear_button = make_button("clear_button", QStringLiteral("Alle löschen"), true, button_row_2);
    delete_button =
        make_button("delete_button", QStringLiteral("Task löschen"), true, button_row_2);
    row_2->addWidget(clear_button);
    row_2->addWidget(delete_button);
    row_2->addStretch();
    content_layout->addWidget(button_row_2);

    content_layout->addSpacing(10);
    status_frame = make_frame("status_frame", content_frame);
    status_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* status_layout = new QHBoxLayout(status_frame);
    status_layout->setContentsMargins(2, 2, 2, 2);
    status_label = new QLabel(QStringLiteral("Bereit"), status_frame);
    status_label->setObjectName(QStringLiteral("status_label"));
    status_label->setAccessibleName(QStringLiteral("Statuszeile"));
    status_label->setAccessibleDescription(status_label->text());
    status_label->setFont(STATUS_FONT.font());
    status_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_layout->addWidget(status_label);
    content_layout->addWidget(status_frame);

    QWidget::setTabOrder(input_text, start_button);
    QWidget::setTabOrder(start_button, stop_button);
    QWidget::setTabOrder(stop_button, clear_button);
    QWidget::setTabOrder(clear_button, delete_button);
    QWidget::setTabOrder(delete_button, tree);
    input_text->setFocus();
}

void TaskLogger::connect_actions() {
    connect(input_text, &QLineEdit::returnPressed, this,
            [this] { run_guarded(&TaskLogger::start_task); });
    connect(start_button, &QPushButton::clicked, this,
            [this] { run_guarded(&TaskLogger::start_task); });
    connect(stop_button, &QPushButton::clicked, this,
            [this] { run_guarded(&TaskLogger::stop_task); });
    connect(delete_button, &QPushButton::clicked, this,
            [this] { run_guarded(&TaskLogger::delete_task); });
    connect(clear_button, &QPushButton::clicked, this,
            [this] { run_guarded(&TaskLogger::clear_entries); });
}

void TaskLogger::run_guarded(void (TaskLogger::*operation)()) {
    try {
        (this->*operation)();
    } catch (const std::exception& failure) {
        qWarning("Pensumo: Vorgang abgebrochen: %s", failure.what());
    }
}

void TaskLogger::set_status(const QString& text) {
    status_label->setText(text);
    // The fixed name says what the line is, the description carries its text;
    // Qt tells assistive tools about both changes, so screen readers announce it.
    status_label->setAccessibleDescription(text);
}

void TaskLogger::show_status_failure() {
    // Stays red for every later text, so the failed load is not forgotten.
    status_label->setStyleSheet(QStringLiteral("color: %1;").arg(STATUS_ERROR_COLOR));
}

void register_close_handler(QWidget* window, TaskLogger* logger) {
    window->installEventFilter(new CloseRequestFilter(window, logger));
}
