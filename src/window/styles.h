// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <array>

inline constexpr auto BG_COLOR = "#f5f7fa";
inline constexpr auto PRIMARY_COLOR = "#4b6cb7";
inline constexpr auto SECONDARY_COLOR = "#182848";
inline constexpr auto ACCENT_COLOR = "#ff6b6b";
inline constexpr auto ACCENT_ACTIVE_COLOR = "#d32f2f";
inline constexpr auto TEXT_COLOR = "#2d3436";
inline constexpr auto STATUS_BG_COLOR = "#e0e0e0";
inline constexpr auto STATUS_TEXT_COLOR = "#333333";
inline constexpr auto STATUS_ERROR_COLOR = "red";
inline constexpr auto BORDER_COLOR = "#9aa3ad";

struct FontSpec {
    const char* family;
    int point_size;
    bool bold;

    QFont font() const {
        QFont result(QString::fromLatin1(family), point_size);
        result.setBold(bold);
        return result;
    }
};

inline constexpr FontSpec FONT{"Segoe UI", 10, false};
inline constexpr FontSpec FONT_BOLD{"Segoe UI", 10, true};
inline constexpr FontSpec TITLE_FONT{"Segoe UI", 14, true};
inline constexpr FontSpec STATUS_FONT{"Segoe UI", 9, false};

inline constexpr int WINDOW_WIDTH = 1200;
inline constexpr int WINDOW_HEIGHT = 700;
inline constexpr int INPUT_WIDTH_CHARS = 100;
inline constexpr int BUTTON_WIDTH_CHARS = 20;
// The buttons' edge, which shows keyboard focus, and their room around the text.
inline constexpr int BUTTON_EDGE = 2;
inline constexpr int BUTTON_PADDING_X = 6;
inline constexpr int BUTTON_PADDING_Y = 3;
// Room between the entry field's border and its text.
inline constexpr int INPUT_PADDING_X = 2;
inline constexpr int INPUT_PADDING_Y = 3;
// Room the view's style keeps around a cell's text.
inline constexpr int CELL_MARGIN = 16;
struct ColumnWidth {
    int pixels;
    // The widest value the program itself writes into the column.
    const char* widest_value;
};
// The table's columns, in the model's order.
inline constexpr std::array<ColumnWidth, 7> COLUMN_WIDTHS{{
    {100, "0000-00-00"},
    {100, "00:00:00"},
    {100, "00:00:00"},
    {100, "-000:00:00"},
    {350, ""},
    {120, "No Image"},
    {50, "Stopped"},
}};
// Room above and below a row's text.
inline constexpr int ROW_PADDING = 6;
