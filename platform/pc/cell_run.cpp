// The run of cells through the same BIOS services as every other cell the
// viewer draws; freestanding, so that every build but the DOS one shares it.
#include "services/cell_run.h"

uint8_t draw_cell_run(CellRun& run, uint8_t attribute, bool cursor_placed) {
    for (;;) {
        if (!cursor_placed) bios_set_cursor(run.cursor);
        cursor_placed = false;
        const uint8_t byte = *run.next++;
        if (byte == cell_run::cr || byte == cell_run::lf || byte == cell_run::tilde) return byte;
        bios_write_cells(byte, attribute, 1);
        ++run.cursor;
        if (position_column(run.cursor) == cell_run::row_end) return cell_run::row_full;
    }
}
