/* SPDX-License-Identifier: MIT-0 */
// The page display: the banner on row 0, the text window on rows 1 to 23 and
// the status line on row 24. A cell is drawn in two BIOS steps: the cursor set
// there, then the character written once in its attribute.
#include "platform/dos/viewer.h"

        .text
// redraw_frame: blanks the text window in current_attribute and draws the
// banner. Gives BX = 0x000F. Changes AX, CX, DX, SI.
        routine redraw_frame
        mov ax, bios_scroll_down << 8      // 0 rows: blank the window
        call scroll_text_window
        mov si, offset banner
        mov dh, banner_row
        jmp draw_fixed_row
        end_routine redraw_frame

// scroll_text_up, scroll_text_down: the rows of the text window one up or
// down; the row uncovered becomes blank in current_attribute.
// scroll_text_window: AH the scroll function, AL the rows, on the text window.
// Change AX, BH, CX, DX.
        routine scroll_text_up
        mov ax, bios_scroll_up << 8 | 1
        jmp scroll_text_window
        end_routine scroll_text_up

        routine scroll_text_down
        mov ax, bios_scroll_down << 8 | 1
        // falls into scroll_text_window
        end_routine scroll_text_down

        routine scroll_text_window
        mov bh, [current_attribute]
        mov cx, first_text_row << 8
        mov dx, last_text_row << 8 | last_column
        bios_scroll
        ret
        end_routine scroll_text_window

// draw_status_line: the Row digits (top_line + 1, its last four) and the Col
// digits (column_offset + 1, its last three) into status_line, then row 24.
// Leaves the cursor on its last cell, column 79, where the command loop waits.
// Changes AX, BX, CX, DX, SI, DI.
        routine draw_status_line
        mov ax, [top_line]
        inc ax
        mov di, offset status_line + row_digits_end
        mov cx, row_digit_count
        call write_digits
        mov ax, [column_offset]
        inc ax
        mov di, offset status_line + column_digits_end
        mov cl, column_digit_count
        call write_digits
        mov si, offset status_line
        mov dh, status_row
        // falls into draw_fixed_row
        end_routine draw_status_line

// draw_fixed_row: the 80 cells at SI on row DH in bright white on black; none
// of them ends a run of cells. Gives BX = 0x000F. Changes AX, CX, DL, SI.
        routine draw_fixed_row
        mov dl, 0
        mov bx, bright_white_on_black
        mov cx, 1
        // falls into draw_cells
        end_routine draw_fixed_row

// draw_cells: a run of cells on row DH from column DL, the page display's
// hottest loop. For each cell: the cursor set there, the next byte read at SI,
// and unless it is CR, LF or "~" it is written once in attribute BL at the
// cursor. Ends when such a byte is read (AL that byte, SI past it, DX its
// cell) or when the cell at column 79 is written (AL = 0).
// draw_cells_placed begins with the cursor already on the cell: it reads;
// draw_cells_shown begins by writing AL there.
// Takes BH = 0, CX = 1. Changes AX, DX, SI.
        routine draw_cells
1:      bios_set_cursor
        entry draw_cells_placed
        lodsb
        cmp al, tilde
        je 3f
        cmp al, line_break_cr
        ja 2f
        je 3f
        cmp al, line_break_lf
        je 3f
        entry draw_cells_shown
2:      bios_write_cells
        inc dx
        cmp dl, columns
        jb 1b
        mov al, 0
3:      ret
        end_routine draw_cells

// write_digits: the last CX decimal digits of AX, with leading zeros, into
// the bytes that end at DI. Changes AX, BX, CX, DX, DI.
        routine write_digits
        mov bx, 10
1:      xor dx, dx
        div bx
        add dl, '0'
        mov [di], dl
        dec di
        loop 1b
        ret
        end_routine write_digits

// draw_page: rows 1 to 23 from the view position, a line a row; rows past the
// text's last line stay as redraw_frame left them. Line N - 1 marks the end
// of the text and is never drawn. Changes AX, BX, CX, DX, SI, DI.
        routine draw_page
        mov di, [top_line]
        mov al, first_text_row
1:      mov bx, [line_entry_count]
        dec bx
        cmp di, bx
        jge 2f
        push ax
        call draw_text_row
        pop ax
        inc di
        inc ax
        cmp al, last_text_row
        jbe 1b
2:      ret
        end_routine draw_page

// draw_line: the text from SI on draw_row, with the markup applied, up to the
// line's CR or LF or 80 shown characters. Changes AX, BX, CX, DX, SI.
        routine draw_line
        mov dh, [draw_row]
        mov dl, 0
        mov cx, 1
        mov bh, 0
        mov bl, [current_attribute]
        call draw_cells
        // A run ends at a CR, an LF, the row's end or a tilde; at a tilde the
        // markup decides whether it shows in its cell or, a code taking no
        // column, the cell waits for the next byte.
1:      cmp al, tilde
        jne 4f
        lodsb
        cmp al, tilde
        je 3f                   // "~~" shows one tilde
        inc si
        cmp al, anchor_mark
        je 2f                   // "~#" and the anchor's name show nothing
        dec si
        dec si
        call hex_value
        jnc 3f                  // "~" before any other byte shows itself
        call apply_colour_code  // a lone hex digit loses its tilde
2:      mov bl, [current_attribute]
        call draw_cells_placed
        jmp 1b
3:      mov al, tilde
        call draw_cells_shown
        jmp 1b
4:      ret
        end_routine draw_line

// draw_text_row: line DI of the document on row AL, from column_offset bytes
// into it. The skipped bytes are raw text: codes among them take no effect. A
// line no longer than the skip, up to its CR, leaves its row blank. Keeps DI;
// changes AX, BX, CX, DX, SI.
        routine draw_text_row
        mov [draw_row], al
        call line_extent
        mov ax, [column_offset]
        cmp cx, ax
        jb 1f
        add si, ax
        jmp draw_line
1:      ret
        end_routine draw_text_row
