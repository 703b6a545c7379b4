// SPDX-License-Identifier: MIT-0
// The run of cells as one loop of 16-bit instructions: SI reads the bytes, DX
// is the cursor, BX the attribute with page 0 in BH, CX the count of 1, so
// that a cell costs its two ints and a dozen instructions around them.
#include "services/cell_run.h"

// Kept out of line: one copy serves the text rows and the fixed rows.
[[gnu::noinline]] uint8_t draw_cell_run(CellRun& run, uint8_t attribute, cell_run::Start start) {
    static_assert(cell_run::set_cursor == 0 && cell_run::cursor_placed == 1 && cell_run::show_tilde == 2);
    uint16_t result = start;
    asm volatile("testb %%al, %%al\n\t"
                 "jz 1f\n\t"
                 "decb %%al\n\t"
                 "jz 2f\n\t"
                 "movb %[tilde], %%al\n\t"
                 "jmp 4f\n"
                 "1:\n\t"
                 "movb $0x02, %%ah\n\t"
                 "int $0x10\n"
                 "2:\n\t"
                 "lodsb\n\t"
                 "cmpb %[cr], %%al\n\t"
                 "je 3f\n\t"
                 "cmpb %[lf], %%al\n\t"
                 "je 3f\n\t"
                 "cmpb %[tilde], %%al\n\t"
                 "je 3f\n"
                 "4:\n\t"
                 "movb $0x09, %%ah\n\t"
                 "int $0x10\n\t"
                 "incb %%dl\n\t"
                 "cmpb %[row_end], %%dl\n\t"
                 "jb 1b\n\t"
                 "movb %[row_full], %%al\n"
                 "3:"
                 : "+a"(result), "+S"(run.next), "+d"(run.cursor)
                 : "b"(static_cast<uint16_t>(attribute)), "c"(uint16_t{1}), [cr] "i"(cell_run::cr),
                   [lf] "i"(cell_run::lf), [tilde] "i"(cell_run::tilde), [row_end] "i"(cell_run::row_end),
                   [row_full] "i"(cell_run::row_full)
                 : "cc", "memory");
    return static_cast<uint8_t>(result);
}
