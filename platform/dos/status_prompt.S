/* SPDX-License-Identifier: MIT-0 */
// The prompts of go to line and find write over the status row.
#include "platform/dos/viewer.h"

        .text
// show_status_prompt: writes through the BIOS teletype a CR, which takes the
// cursor from column 79 to column 0, then the NUL-ended label at SI and blanks
// up to column 78: nothing wraps or scrolls, and every cell keeps the status
// row's attribute (column 79 keeps its blank). Then puts the cursor on row 24
// at column DL, where the prompt's field begins. The blanks are counted
// rather than stored. Changes AX, BH, CX, DH, SI.
        routine show_status_prompt
        mov bh, 0
        mov al, line_break_cr
        mov cx, columns             // the CR, then columns 0 to 78
1:      bios_teletype
        lodsb
        test al, al
        jnz 2f
        dec si                      // the label's end: blanks from here on
        mov al, space
2:      loop 1b
        mov dh, status_row
        bios_set_cursor
        ret
        end_routine show_status_prompt
