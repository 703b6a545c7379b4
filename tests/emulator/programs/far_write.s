# SPDX-License-Identifier: MIT
# A byte written through ES into the segment 64 KB above the program's.
    .code16
    mov %ds, %ax
    add $0x1000, %ax
    mov %ax, %es
    movb $1, %es:0x0000
    int $0x20
