/* SPDX-License-Identifier: MIT-0 */
// The one glove box for the BIOS and DOS: every call the program makes is one
// of these macros, each loading its function number next to its int, so that
// the hot loops still have the calls inline. What a call takes is set by the
// caller beforehand. The BIOS keeps every register but AX and those it
// answers in (a scroll may lose BP); DOS every register but AX.
#pragma once

// 10h/02h: the cursor to row DH, column DL; BH = 0.
        .macro bios_set_cursor
        mov ah, 0x02
        int 0x10
        .endm

// 10h/03h: DX = the cursor's row and column, CX its shape; BH = 0.
        .macro bios_read_cursor
        mov ah, 0x03
        int 0x10
        .endm

// 10h/06h and 10h/07h: the window from row CH, column CL to row DH, column DL
// moves up or down by AL rows, and the rows uncovered become blanks in
// attribute BH; 0 rows blank the whole window. AH = the function, set with AL.
        .equ bios_scroll_up, 0x06
        .equ bios_scroll_down, 0x07
        .macro bios_scroll
        int 0x10
        .endm

// 10h/09h: CX copies of AL in attribute BL from the cursor along the row;
// the cursor stays. BH = 0.
        .macro bios_write_cells
        mov ah, 0x09
        int 0x10
        .endm

// 10h/0Eh: AL at the cursor in the cell's own attribute, the cursor one on;
// a CR takes it to column 0. BH = 0.
        .macro bios_teletype
        mov ah, 0x0E
        int 0x10
        .endm

// 16h/00h: waits for a key: AH its scan code, AL its character code.
        .macro bios_read_key
        mov ah, 0x00
        int 0x16
        .endm

// 21h/09h: the text at DX up to its "$", through the console.
        .macro dos_display_string
        mov ah, 0x09
        int 0x21
        .endm

// 21h/3Ch: creates the file named at DX (NUL-ended), attribute CX = 0, a
// normal file: AX = its handle, or CF set.
        .macro dos_create
        mov ah, 0x3C
        int 0x21
        .endm

// 21h/3Dh: opens the file or device named at DX for reading and writing:
// AX = its handle, or CF set.
        .macro dos_open
        mov ax, 0x3D02
        int 0x21
        .endm

// 21h/40h: writes CX bytes from DX to handle BX; a count of 0 cuts the file
// there. AX = the count written.
        .macro dos_write
        mov ah, 0x40
        int 0x21
        .endm

// 21h/3Eh: closes handle BX.
        .macro dos_close
        mov ah, 0x3E
        int 0x21
        .endm
