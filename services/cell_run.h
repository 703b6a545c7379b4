// SPDX-License-Identifier: MIT-0
// A run of cells on one row, the page display's hottest loop, in the shape of
// the DOS program's draw_cells (platform/dos/page_display.S), so that both
// make the same BIOS calls in the same order: for each column, set the cursor
// there (10h/02h), read a byte, and unless it ends the run write it once in
// the attribute at the cursor (10h/09h, count 1). Page 0 throughout.
#pragma once
#include <stdint.h>

#include "services/bios_services.h"

namespace cell_run {
constexpr uint8_t row_end = 80;      // the column after a row's last
constexpr uint8_t cr = 0x0D;         // the bytes that end a run when read,
constexpr uint8_t lf = 0x0A;         // and are not written
constexpr uint8_t tilde = '~';
constexpr uint8_t row_full = 0;      // a run that wrote the cell at column 79

// How a run begins on its first cell.
enum Start : uint8_t {
    set_cursor,     // set the cursor there, then read
    cursor_placed,  // the cursor stands there already: read
    show_tilde,     // the cursor stands there already: write a tilde, then go on
};
}  // namespace cell_run

struct CellRun {
    const uint8_t* next;    // the byte to read next
    ScreenPosition cursor;  // the cell it goes to
};

// Draws from run.next at run.cursor on until a byte that ends the run is read
// (it is given back, run.next past it, run.cursor on its cell) or the row is
// full (row_full); start says how the first cell begins.
uint8_t draw_cell_run(CellRun& run, uint8_t attribute, cell_run::Start start);
