/* SPDX-License-Identifier: MIT-0 */
// Print or save (key T): sends the whole text as stored, codes and line ends
// included, to a printer device or a file named at the prompt.
#include "platform/dos/viewer.h"

        .text
// print_or_save: the prompt over a blank text window, then the name edited in
// file_name_field and handed to DOS as it stands: created, or else opened,
// and written the text_length bytes from text_start in one call. Opening
// keeps an old file's length, so a write of 0 bytes then cuts its tail off.
// Nothing is shown of the outcome. Gives AX = full_redraw. Changes BX, CX,
// DX, SI, DI, BP.
        routine print_or_save
        call redraw_frame                // gives BH = 0
        mov dx, print_prompt_row << 8
        bios_set_cursor
        mov dx, offset print_prompt
        dos_display_string
        mov bp, offset file_name_field
        call edit_field
        cmp al, character_enter
        jne 3f
        mov dx, offset file_name_field + 1   // the terminator ends even a full name in NUL
        xor cx, cx
        xor si, si                       // 1 once an existing file is opened
        dos_create
        jnc 1f
        dos_open
        jc 3f
        inc si
1:      xchg bx, ax
        mov dx, offset text_start
        mov cx, [text_length]
        dos_write
        dec si
        jnz 2f
        xor cx, cx
        dos_write
2:      dos_close
3:      jmp go_on_at_full_redraw
        end_routine print_or_save
