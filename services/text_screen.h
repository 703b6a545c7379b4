// SPDX-License-Identifier: MIT-0
// The BIOS video rules on the 80x25 text screen: writing cells, teletype
// output and scrolling a window. Freestanding, so that the simulated PC and
// the browser's module run these very rules on their cells.
#pragma once
#include <stdint.h>

namespace pc {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr int screen_cells = screen_rows * screen_columns;

// One cell as the PC's video memory holds it: the character, then its attribute.
struct Cell {
    uint8_t character = 0x20;
    uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 2);

struct Cursor {
    uint8_t row = 0;
    uint8_t column = 0;
    bool operator==(const Cursor&) const = default;
};

// Each rule acts on screen_cells cells, row by row, and tells the rows whose
// cells it wrote. The cursor may stand off the screen, as the BIOS allows; a
// write there shows nothing.
struct RowsWritten {
    int first = screen_rows;  // none while first > last
    int last = -1;
};

// 09h: count copies from the cursor on, into the rows below and up to the
// screen's end; every byte is a glyph and the cursor stays.
RowsWritten write_cells(Cell* cells, Cursor cursor, uint8_t character, uint8_t attribute, uint16_t count);

// 0Eh: the character in the cell's own attribute; CR, LF, BS and BEL act
// instead of showing. A line feed (or a wrap past column 79) on row 24 or
// below scrolls the screen up a row and leaves the cursor on row 24.
RowsWritten teletype(Cell* cells, Cursor& cursor, uint8_t character);

// 06h and 07h: the window, cut at the screen's edges, moves by lines rows;
// the rows it uncovers become blanks in fill. 0 lines, or as many as the
// window has, blank it all.
enum class ScrollDirection : uint8_t { up, down };
struct ScrollWindow {
    uint8_t top;
    uint8_t left;
    uint8_t bottom;
    uint8_t right;
};
RowsWritten scroll(Cell* cells, ScrollDirection direction, uint8_t lines, uint8_t fill, ScrollWindow window);

}  // namespace pc
