# SPDX-License-Identifier: MIT
# SCRNCOPY.COM: copies the colour text screen (segment 0xB800, 80x25
# character and attribute pairs) and the cursor of page 0 (row, column) into
# SCREEN.BIN, so a test on the host can read what a program left on the screen.
        .code16
        .text
        .globl _start
_start:
        # The cursor first: nothing below moves it, but read it before any DOS call.
        movb    $0x03, %ah
        xorb    %bh, %bh
        int     $0x10
        movb    %dh, cursor
        movb    %dl, cursor + 1

        movb    $0x3C, %ah              # create, a normal file
        xorw    %cx, %cx
        movw    $file_name, %dx
        int     $0x21
        jc      failed
        movw    %ax, %bx

        pushw   %ds                     # the screen straight from video memory
        movw    $0xB800, %ax
        movw    %ax, %ds
        xorw    %dx, %dx
        movw    $4000, %cx
        movb    $0x40, %ah
        int     $0x21
        popw    %ds
        jc      failed
        cmpw    $4000, %ax
        jne     failed

        movw    $cursor, %dx
        movw    $2, %cx
        movb    $0x40, %ah
        int     $0x21
        jc      failed
        cmpw    $2, %ax
        jne     failed

        movb    $0x3E, %ah
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21

failed:
        movw    $0x4C01, %ax
        int     $0x21

file_name:
        .asciz  "SCREEN.BIN"
cursor:
        .byte   0, 0
