/* SPDX-License-Identifier: MIT-0 */
// Anchor jumps (F1 to F10), Find (F) and Continue (C): each scans forward from
// the view to the end of the text, then wraps to the first line. A line
// matcher scans one line: it takes DI = the first place to scan and CX = the
// bytes from there to the line's CR, and gives CF set on a hit with DI = the
// place of the hit; it keeps BX, DX, SI and BP and may change AX and CX.
#include "platform/dos/viewer.h"

        .text
// jump_to_anchor: AL the anchor digit. Puts the next anchor with that name on
// top, the line from the anchor's tilde on; from one byte after the view's
// place, so that the same key again goes on to the next one. Gives AX =
// full_redraw. Changes BX, CX, DX, SI, DI, BP.
        routine jump_to_anchor
        mov [wanted_anchor], al
        mov ax, [top_line]
        mov dx, [column_offset]
        inc dx
        mov bp, offset find_anchor_in_line
        call search_lines
        jnc 1f
        sub di, si
        mov [column_offset], di
        mov [top_line], dx
1:      jmp go_on_at_full_redraw
        end_routine jump_to_anchor

// find_text: asks for the search string; an accepted one (1 to 62 characters)
// is kept in capitals with its length, and the next line that holds it comes
// on top. Gives AX = full_redraw. Changes BX, CX, DX, SI, DI, BP.
        routine find_text
        mov si, offset find_label
        mov dl, find_field_column
        call show_status_prompt
        mov bp, offset search_field
        call edit_field
        cmp al, character_enter
        jne 2f
        mov di, offset search_field + 1
        mov cx, search_cells
        mov al, 0
        repne scasb
        jne 2f                           // every cell taken: refused
        mov cx, di
        sub cx, offset search_field + 2
        jz 2f                            // an empty entry
        mov [search_length], cx
        mov si, offset search_field + 1
        mov di, si
1:      lodsb
        call fold
        stosb
        loop 1b
        mov ax, [top_line]
        mov dx, [column_offset]
        inc dx
        jmp find_from
2:      jmp go_on_at_full_redraw
        end_routine find_text

// continue_find: the search string again, from the start of the line after
// the top line. Gives AX = full_redraw. Changes BX, CX, DX, SI, DI, BP.
        routine continue_find
        mov ax, [top_line]
        inc ax
        xor dx, dx
        // falls into find_from
        end_routine continue_find

// find_from: the search string from line AX, DX bytes into it; a hit puts its
// line on top from its start. Gives AX = full_redraw. Changes BX, CX, DX, SI,
// DI, BP.
        routine find_from
        mov bp, offset find_text_in_line
        call search_lines
        jnc 1f
        mov [top_line], dx
        mov word ptr [column_offset], 0
1:      jmp go_on_at_full_redraw
        end_routine find_from

// search_lines: the walk of every search, with the line matcher BP: line AX
// from DX bytes into it (a first place past its CR covers nothing), then the
// lines after it up to N - 2, then from line 0 up to and including line AX.
// A start at N - 1 or later, past the text, walks lines 0 to N - 2. Gives CF
// set on the first hit, with DX = its line, SI = the line's start and DI =
// the matcher's place; else CF clear. Changes AX, BX, CX, DX, SI, DI.
        routine search_lines
        mov cx, [line_entry_count]
        mov [search_count], cx           // the walk scans N lines in all
        dec cx
        mov [search_end_line], cx        // line N - 1 starts at the end of the text
        cmp ax, cx
        jl 1f
        mov ax, cx
        dec ax
        mov dx, -1                       // line N - 2, first from nowhere
1:      mov bx, ax
        shl bx, 1
        add bx, [line_table_address]     // the line's entry
        xchg dx, ax                      // DX the line, AX the first offset
        jmp 3f
2:      dec word ptr [search_count]
        jz 4f                            // every line scanned: no hit
        inc dx
        inc bx
        inc bx
        xor ax, ax
        cmp dx, [search_end_line]
        jl 3f
        xor dx, dx
        mov bx, [line_table_address]
3:      mov si, [bx]
        mov cx, [bx + 2]
        sub cx, si
        dec cx
        dec cx                           // the bytes up to the CR
        sub cx, ax
        jb 2b                            // a first place past the CR
        mov di, si
        add di, ax
        call bp
        jnc 2b
        ret
4:      clc
        ret
        end_routine search_lines

// find_anchor_in_line: the matcher for an anchor named wanted_anchor; its hit
// is the anchor's tilde. "~~" and "~x" are passed whole; a name that is not
// the digit is read again, so "~#~#3" holds an anchor 3.
        routine find_anchor_in_line
        mov ah, [wanted_anchor]
        mov al, tilde
1:      jcxz 3f
        repne scasb
        jne 3f
        jcxz 3f                          // the tilde stood last, before the CR
        cmp byte ptr [di], anchor_mark
        je 2f
        inc di
        dec cx
        jmp 1b
2:      inc di
        dec cx
        jcxz 3f                          // "~#" directly before the CR
        cmp [di], ah
        jne 1b
        dec di
        dec di
        stc
        ret
3:      clc
        ret
        end_routine find_anchor_in_line

// find_text_in_line: the matcher for the search string, with a to z in the
// text compared as A to Z. A line holds it when it stands at some place from
// which the line has room for it, whatever the order of the places tried: the
// first cell's byte is looked for with REPNE SCASB, and where that byte is a
// capital letter, its small letter in a second scan. Its hit's place is no one's
// concern.
        routine find_text_in_line
        mov al, [search_field + 1]
        push di
        push cx
        call find_candidates
        pop cx
        pop di
        jc 2f
        cmp al, 'A'
        jb 1f
        cmp al, 'Z'
        ja 1f
        or al, case_bit
        jmp find_candidates
1:      clc
2:      ret
        end_routine find_text_in_line

// find_candidates: each place from DI over CX bytes whose byte is AL is tried
// for the whole search string. Gives CF set when one holds it. Changes CX, DI.
        routine find_candidates
1:      jcxz 2f
        repne scasb
        jne 2f
        call matches_here
        jnc 1b
        ret
2:      clc
        ret
        end_routine find_candidates

// matches_here: whether the search string stands at DI - 1, within the CX + 1
// bytes from there to the CR, letters folded. Its first cell is compared even
// when search_length is 0, as a string of one. Gives CF set when it does.
// Keeps every register.
        routine matches_here
        push ax
        push cx
        push si
        push di
        push bx
        inc cx
        mov ax, [search_length]
        cmp ax, 1
        adc ax, 0                        // at least the first cell
        cmp cx, ax
        jb 2f                            // no room for it before the CR
        xchg cx, ax
        lea si, [di - 1]
        mov bx, offset search_field + 1
1:      lodsb
        call fold
        cmp al, [bx]
        jne 2f
        inc bx
        loop 1b
        stc
        jmp 3f
2:      clc
3:      pop bx
        pop di
        pop si
        pop cx
        pop ax
        ret
        end_routine matches_here

// fold: AL with a to z taken to A to Z. Changes AL.
        routine fold
        cmp al, 'a'
        jb 1f
        cmp al, 'z'
        ja 1f
        sub al, case_bit
1:      ret
        end_routine fold
