// SPDX-License-Identifier: MIT-0
#include "services/text_screen.h"

namespace pc {
namespace {

constexpr uint8_t carriage_return = 0x0D;
constexpr uint8_t line_feed_character = 0x0A;
constexpr uint8_t backspace = 0x08;
constexpr uint8_t bell = 0x07;
constexpr uint8_t blank = 0x20;
constexpr int last_row = screen_rows - 1;
constexpr int last_column = screen_columns - 1;

int smaller(int a, int b) { return a < b ? a : b; }
int larger(int a, int b) { return a > b ? a : b; }
int index_of(int row, int column) { return row * screen_columns + column; }
bool on_screen(Cursor cursor) { return cursor.row < screen_rows && cursor.column < screen_columns; }

RowsWritten both(RowsWritten a, RowsWritten b) { return {smaller(a.first, b.first), larger(a.last, b.last)}; }

RowsWritten line_feed(Cell* cells, Cursor& cursor, uint8_t fill) {
    if (cursor.row < last_row) {
        ++cursor.row;
        return {};
    }
    cursor.row = last_row;
    return scroll(cells, ScrollDirection::up, 1, fill, {0, 0, last_row, last_column});
}

}  // namespace

RowsWritten write_cells(Cell* cells, Cursor cursor, uint8_t character, uint8_t attribute, uint16_t count) {
    if (!on_screen(cursor) || count == 0) return {};
    const int start = index_of(cursor.row, cursor.column);
    const int end = smaller(start + count, screen_cells);
    for (int i = start; i < end; ++i) cells[i] = {character, attribute};
    return {cursor.row, (end - 1) / screen_columns};
}

RowsWritten teletype(Cell* cells, Cursor& cursor, uint8_t character) {
    // A scroll fills the new row in the attribute under the cursor as the character came.
    Cell* const cell = on_screen(cursor) ? &cells[index_of(cursor.row, cursor.column)] : nullptr;
    const uint8_t fill = cell ? cell->attribute : Cell{}.attribute;
    switch (character) {
    case carriage_return: cursor.column = 0; return {};
    case line_feed_character: return line_feed(cells, cursor, fill);
    case backspace:
        if (cursor.column > 0) --cursor.column;
        return {};
    case bell: return {};
    default: break;
    }
    RowsWritten written;
    if (cell) {
        cell->character = character;
        written = {cursor.row, cursor.row};
    }
    if (cursor.column < last_column) {
        ++cursor.column;
        return written;
    }
    cursor.column = 0;
    return both(written, line_feed(cells, cursor, fill));
}

// Rows are taken in the order that reads each source row before it is overwritten.
RowsWritten scroll(Cell* cells, ScrollDirection direction, uint8_t lines, uint8_t fill, ScrollWindow window) {
    const int bottom = smaller(window.bottom, last_row);
    const int right = smaller(window.right, last_column);
    if (window.top > bottom || window.left > right) return {};
    const int height = bottom - window.top + 1;
    const int shift = lines == 0 || lines >= height ? height : lines;
    const int step = direction == ScrollDirection::up ? 1 : -1;
    const int first_row = direction == ScrollDirection::up ? window.top : bottom;
    for (int moved = 0; moved < height; ++moved) {
        const int row = first_row + moved * step;
        const bool has_source = moved + shift < height;
        for (int column = window.left; column <= right; ++column) {
            cells[index_of(row, column)] = has_source ? cells[index_of(row + shift * step, column)] : Cell{blank, fill};
        }
    }
    return {window.top, bottom};
}

}  // namespace pc
