/* SPDX-License-Identifier: MIT-0 */
// The viewer's spine: start-up, the command loop, the command keys and quit.
#include "platform/dos/viewer.h"

// viewer_start: at 0x023D, where the entry stub's near call lands. Runs the command loop from its home_redraw level, as a fresh load
// leaves the view at the top line, until the reader quits; then returns to
// the stub, whose int 20h ends the program. Takes nothing; changes every
// register.
        .section .text.viewer_start, "ax", @progbits
        routine viewer_start
        cld
1:      call apply_leading_colour_code
2:      call redraw_frame
        call draw_page
3:      call draw_status_line
4:      call read_command_key
        call word ptr [command_entries + bx]
        // The levels in the order the loop runs them: each goes on into the next.
        dec ax
        js 1b
        jz 2b
        dec ax
        jz 3b
        dec ax
        jz 4b
        ret
        end_routine viewer_start

        .text
// read_command_key: waits until a key with a command comes; its character
// code plays no part. Gives BX = the command's number times two, its place in
// command_entries, and for F1 to F10 AL = the anchor digit, "1" to "9" and
// "0". Changes AX, BX, CX, DI.
        routine read_command_key
1:      bios_read_key
        mov al, ah
        mov di, offset command_keys
        mov cx, command_key_count
        repne scasb
        je 2f
        sub al, scan_f1
        cmp al, scan_f10 - scan_f1
        ja 1b
        inc ax
        aam                      // 1 to 10 become 1 to 9 and 0
        add al, '0'
        dec cx                   // the anchor jump comes after the 13 keys
2:      mov bx, command_key_count - 1
        sub bx, cx
        shl bx, 1
        ret
        end_routine read_command_key

// quit: blanks row 24 in light grey on black and puts the cursor at the start
// of row 23; the banner and the text window stay. Gives AX = leave_loop.
// Changes BX, CX, DX.
        routine quit
        mov bh, light_grey_on_black
        mov cx, status_row << 8
        mov dx, status_row << 8 | last_column
        mov ax, bios_scroll_down << 8
        bios_scroll
        mov bh, 0
        mov dx, last_text_row << 8
        bios_set_cursor
        mov ax, leave_loop
        ret
        end_routine quit

// The ends the commands share: each gives AX = the level at which the loop
// goes on.
        routine go_on_at_status_redraw
        mov ax, status_redraw
        ret
        end_routine go_on_at_status_redraw

        routine go_on_at_no_redraw
        mov ax, no_redraw
        ret
        end_routine go_on_at_no_redraw

        routine go_on_at_full_redraw
        mov ax, full_redraw
        ret
        end_routine go_on_at_full_redraw
