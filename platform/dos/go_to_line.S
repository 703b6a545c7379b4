/* SPDX-License-Identifier: MIT-0 */
// Go to line (key N): asks for a line number on the status row and puts that
// line on row 1.
#include "platform/dos/viewer.h"

        .text
// go_to_line: line v of the answer on top, v - 1 for v from 1 to N and 0 for 0,
// with no clamp and column_offset kept. A cancelled or refused answer, or a
// number past N, changes nothing. Gives AX = full_redraw. Changes BX, CX, DX,
// SI, DI, BP.
        routine go_to_line
        mov si, offset line_number_label
        mov dl, line_number_field_column
        call show_status_prompt
        mov bp, offset line_number_field
        call edit_field
        cmp al, character_enter
        jne 2f
        call read_number
        jc 2f
        cmp ax, [line_entry_count]
        jg 2f
        dec ax
        jns 1f
        inc ax                           // 0 goes to the first line too
1:      mov [top_line], ax
2:      jmp go_on_at_full_redraw
        end_routine go_to_line

// read_number: the answer in line_number_field's four cells, read by the
// number grammar: zero to three leading spaces, then one to four digits, ended
// by a space, a NUL or the end of the field. Gives AX = the number, or CF set
// for an answer the grammar rejects. Changes BX, CX, DX, SI, DI.
        routine read_number
        xor di, di                       // the number so far
        mov si, offset line_number_field + 1
        mov bx, offset number_grammar    // the first cell's row
        mov cx, line_number_cells        // CL the cells left, CH the phase's offset in the row
1:      lodsb
        mov ah, al
        mov al, ch                       // leading spaces, or digits: the phase's four steps
        cmp ah, space
        je 2f
        inc ax
        test ah, ah
        jz 2f                            // a NUL
        inc ax
        sub ah, '0'
        cmp ah, 9
        jbe 2f                           // a digit: AH its value
        inc ax                           // any other byte
2:      xlat                             // the step
        cmp al, append_digit
        jb 3f
        ja 4f
        mov al, ah
        cbw
        xchg ax, di
        mov dx, 10
        mul dx
        add di, ax
        mov ch, cell_kinds               // the digits' phase
3:      add bx, 2 * cell_kinds
        dec cl
        jnz 1b
5:      xchg ax, di                      // the cells ran out, or the number ended
        clc
        ret
4:      cmp al, accept
        je 5b
        stc
        ret
        end_routine read_number
