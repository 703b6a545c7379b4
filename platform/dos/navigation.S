/* SPDX-License-Identifier: MIT-0 */
// Moving the view: by a line, by a page, to either end, and sideways.
#include "platform/dos/viewer.h"

        .text
// line_down, line_up: one line on or back, unless the last full page or the
// first line is on top. One BIOS scroll moves the other 22 rows; only the row
// it uncovers is drawn. Give AX = status_redraw, or no_redraw for line_up at
// the top. Change BX, CX, DX, SI, DI.
        routine line_down
        mov ax, [line_entry_count]
        cmp ax, fitting_entry_count
        jle go_on_at_status_redraw
        sub ax, last_page_back
        mov di, [top_line]
        cmp di, ax
        jge go_on_at_status_redraw
        inc di
        mov [top_line], di
        call scroll_text_up
        add di, text_rows - 1
        mov al, last_text_row
        jmp 1f
        entry line_up
        mov di, [top_line]
        test di, di
        jz go_on_at_no_redraw
        dec di
        mov [top_line], di
        call scroll_text_down
        mov al, first_text_row
1:      call draw_text_row
        jmp go_on_at_status_redraw
        end_routine line_down

// scroll_left, scroll_right: column_offset 20 bytes less, down to 0, or 20
// more, up to 1020. Give AX = full_redraw.
        routine scroll_left
        mov ax, [column_offset]
        sub ax, sideways_step
        jns 1f
        xor ax, ax
        jmp 1f
        entry scroll_right
        mov ax, [column_offset]
        add ax, sideways_step
        cmp ax, widest_column_offset
        jl 1f
        mov ax, widest_column_offset
1:      mov [column_offset], ax
        jmp go_on_at_full_redraw
        end_routine scroll_left

// go_home: the view back to the first line's start. Gives AX = home_redraw,
// so that the leading colour code is applied again.
        routine go_home
        xor ax, ax
        mov [column_offset], ax
        mov [top_line], ax
        ret
        end_routine go_home

// go_end: the last full page, from each line's start. Gives AX = full_redraw.
// Changes BX.
        routine go_end
        xor ax, ax
        mov [column_offset], ax
        mov ax, [line_entry_count]
        sub ax, last_page_back
        jmp clamp_top_line
        end_routine go_end

// page_up, page_down: 22 lines up or down; page_up at the top line draws
// nothing. Give AX = full_redraw, or no_redraw. Change BX.
        routine page_up
        mov ax, [top_line]
        test ax, ax
        jz go_on_at_no_redraw
        sub ax, page_step
        jmp clamp_top_line
        entry page_down
        mov ax, [top_line]
        add ax, page_step
        // falls into clamp_top_line
        end_routine page_up

// clamp_top_line: top_line becomes AX kept from going past the last full page,
// N - 24, and below 0; with N of 23 or less the whole document fits the window
// and it becomes 0. Every command that clamps goes on at full_redraw, which it
// gives in AX. Changes BX.
        routine clamp_top_line
        mov bx, [line_entry_count]
        sub bx, last_page_back
        cmp ax, bx
        jle 1f
        mov ax, bx
1:      test ax, ax
        jns 2f
        xor ax, ax
2:      mov [top_line], ax
        jmp go_on_at_full_redraw
        end_routine clamp_top_line
