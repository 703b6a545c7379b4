/* SPDX-License-Identifier: MIT-0 */
// The one-line editor every prompt reads its answer with. It edits an input
// field in place: its capacity byte, that many cells (NUL is an empty cell)
// and a NUL terminator, shown in reverse video from where the caller left
// the cursor. While it edits, BP is the field and SI the edit position, the
// index of the cell being edited, and BX holds 0x0070: page 0 and the
// field's attribute, black on light grey.
#include "platform/dos/viewer.h"

        .text
// edit_field: edits the field at BP from the cell under the cursor until
// Enter or Esc. Gives AX = the key that ended it, as read; after Esc the field
// is empty. Changes BX, CX, DX, SI, DI.
        routine edit_field
        mov bx, black_on_light_grey
        bios_read_cursor
        mov [first_cell], dx
        xor si, si
        call show_field
        entry edit_next_key
        bios_read_key
        // The key's row in the editor's table is its action; keys past the
        // table are typed or dropped.
        mov di, offset edit_keys
        mov cx, edit_key_count
1:      mov dx, ax
        cmp byte ptr [di + 1], key_part_character
        je 2f
        mov dl, dh
2:      cmp dl, [di]
        je 3f
        inc di
        inc di
        loop 1b
3:      sub di, offset edit_keys
        mov cx, 1                        // every cell below is written once
        jmp word ptr [edit_actions + di]

        entry edit_cancel
        push ax
        call clear_field
        pop ax
        entry edit_accept
        ret

        entry edit_move_left             // stepping back from past the text's end takes one trailing space off
        test si, si
        jz edit_next_key
        dec si
        cmp byte ptr [bp + si + 2], 0
        jne 5f
        cmp byte ptr [bp + si + 1], space
        jne 5f
        mov byte ptr [bp + si + 1], 0
        jmp 5f

        entry edit_move_right            // stepping over an empty cell makes it a space, so typing further on joins the text
        mov dx, si
        cmp dl, [bp]
        je edit_next_key
        cmp byte ptr [bp + si + 1], 0
        jne 4f
        mov byte ptr [bp + si + 1], space
        jmp 4f

        entry edit_switch_mode
        xor byte ptr [insert_mode], 1
        jmp edit_next_key

        entry edit_home_key              // both empty the field and go back to the first cell, so that what is
        entry edit_end_key               // typed next is never hidden behind empty cells
        call clear_field
        xor si, si
        jmp 6f

        entry edit_backspace
        test si, si
        jz edit_next_key
        dec si
        call put_cursor
        // falls into delete_here

        entry edit_delete_here           // the cells after the edit position and the terminator's NUL one toward the start
        mov cl, [bp]
        sub cx, si                       // CX was 1 and SI is the capacity at most: the moves
        push si
        lea di, [bp + si + 1]
        lea si, [di + 1]
        rep movsb
        pop si
6:      call redraw
        jmp edit_next_key

        // The characters after the last control code up to the last positive
        // signed byte: one signed compare takes them.
        .if last_typed_character != 0x7F
        .error "a field's typed characters end at the last positive signed byte"
        .endif
        entry edit_typing
        cmp al, last_control_code
        jle 8f
        mov dx, si
        cmp dl, [bp]
        jae 8f
        cmp byte ptr [insert_mode], 0
        je 7f
        push ax
        call open_gap
        pop ax
7:      mov [bp + si + 1], al
        bios_write_cells
4:      inc si
5:      call put_cursor
8:      jmp edit_next_key
        end_routine edit_field

// open_gap: the cells from the edit position on one toward the end; the last
// cell's byte is lost and the terminator stays. Then the field is drawn again.
// Takes CX = 1. Changes AX, CX, DX, DI.
        routine open_gap
        mov cl, [bp]
        mov di, bp
        add di, cx                       // the last cell
        dec cx
        sub cx, si                       // the moves: the edit position lies before the last cell
        push si
        lea si, [di - 1]
        std
        rep movsb
        cld
        pop si
        // falls into redraw
        end_routine open_gap

// redraw: the field drawn again from its first cell, the cursor back on the
// edit cell. Gives CX = 1. Changes AX, DX.
        routine redraw
        mov dx, [first_cell]
        bios_set_cursor
        call show_field
        // falls into put_cursor
        end_routine redraw

// put_cursor: the cursor on the edit cell. Changes AX, DX.
        routine put_cursor
        mov dx, [first_cell]
        add dx, si
        bios_set_cursor
        ret
        end_routine put_cursor

// show_field: the field at BP from the cell under the cursor: capacity blanks
// in reverse video, then its characters up to the first NUL or CR, which the
// terminator's NUL ends in any case. Leaves the cursor on the first cell.
// Takes BX = 0x0070. Gives CX = 1. Changes AX, DX.
        routine show_field
        bios_read_cursor
        push dx
        push si
        mov al, space
        mov cl, [bp]
        mov ch, 0
        bios_write_cells
        mov cx, 1
        lea si, [bp + 1]
1:      lodsb
        test al, al
        jz 2f
        cmp al, line_break_cr
        je 2f
        bios_set_cursor
        bios_write_cells
        inc dx
        jmp 1b
2:      pop si
        pop dx
        bios_set_cursor
        ret
        end_routine show_field

// clear_field: every cell of the field at BP becomes NUL; the terminator and
// the screen are not touched. Takes CH = 0. Changes AL, CX, DI.
        routine clear_field
        lea di, [bp + 1]
        mov cl, [bp]
        mov al, 0
        rep stosb
        ret
        end_routine clear_field
