// The run of cells as one loop of 16-bit instructions: SI reads the bytes, DX
// is the cursor, BX the attribute with page 0 in BH, CX the count of 1, so
// that a cell costs its two ints and a dozen instructions around them.
#include "services/cell_run.h"

// Kept out of line: one copy serves the text rows and the fixed rows.
[[gnu::noinline]] uint8_t draw_cell_run(CellRun& run, uint8_t attribute, bool cursor_placed) {
    uint16_t result = cursor_placed;
    asm volatile("testb %%al, %%al\n\t"
                 "jnz 2f\n"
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
                 "je 3f\n\t"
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
