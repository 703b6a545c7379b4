// SPDX-License-Identifier: MIT-0
// The run of cells through the same BIOS services as every other cell the
// viewer draws; freestanding, for the core's host and browser builds.
#include "services/cell_run.h"

uint8_t draw_cell_run(CellRun& run, uint8_t attribute, cell_run::Start start) {
    for (;; start = cell_run::set_cursor) {
        if (start == cell_run::set_cursor) bios_set_cursor(run.cursor);
        const uint8_t byte = start == cell_run::show_tilde ? cell_run::tilde : *run.next++;
        if (start != cell_run::show_tilde && (byte == cell_run::cr || byte == cell_run::lf || byte == cell_run::tilde))
            return byte;
        bios_write_cells(byte, attribute, 1);
        ++run.cursor;
        if (position_column(run.cursor) == cell_run::row_end) return cell_run::row_full;
    }
}
