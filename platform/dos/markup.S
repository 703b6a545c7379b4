/* SPDX-License-Identifier: MIT-0 */
// The document block as the viewer reads it in place, and the tilde markup:
// colour codes and the leading colour code. Codes act only where document
// text is drawn.
#include "platform/dos/viewer.h"

        .text
// line_extent: line DI of the document, for 0 <= DI <= N - 2. Gives SI = the
// address of its first byte and CX = its bytes up to the CR that ends it, two
// bytes before the next line's start. Changes BX.
        routine line_extent
        mov bx, di
        shl bx, 1
        add bx, [line_table_address]
        mov si, [bx]
        mov cx, [bx + 2]
        sub cx, si
        dec cx
        dec cx
        ret
        end_routine line_extent

// apply_leading_colour_code: a colour code at the very start of the text sets
// the document's colour. Changes AX, SI.
        routine apply_leading_colour_code
        mov si, offset text_start
        lodsb
        cmp al, tilde
        je apply_colour_code
        ret
        end_routine apply_leading_colour_code

// apply_colour_code: SI on the byte after a "~". If it and the byte after it
// are both hex digits, current_attribute takes their value (the first is the
// high four bits), SI moves past them and CF is set; otherwise nothing
// changes and CF is clear. A line's CR LF ends every form, so the second byte
// is always there to read. Changes AX.
        routine apply_colour_code
        mov ax, [si]
        call hex_value
        jnc 1f
        xchg al, ah
        call hex_value
        jnc 1f
        push cx
        mov cl, 4
        shl ah, cl
        pop cx
        or al, ah
        mov [current_attribute], al
        inc si
        inc si
        stc
1:      ret
        end_routine apply_colour_code

// hex_value: AL a byte. For a hex digit, "0" to "9", "A" to "F" or "a" to "f",
// gives CF set and AL its value; for any other byte CF clear. Changes AL.
        routine hex_value
        sub al, '0'
        cmp al, 10
        jb 1f
        and al, ~case_bit       // a to f fall on A to F; no other byte lands there
        sub al, 'A' - '0'
        cmp al, 6
        jnb 1f
        sub al, -10             // the value, and the borrow sets CF
1:      ret
        end_routine hex_value
