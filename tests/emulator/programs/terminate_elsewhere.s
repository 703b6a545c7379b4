# SPDX-License-Identifier: MIT
# int 20h from a CS other than the prefix's: the same code 16 paragraphs on.
    .code16
    mov %cs, %ax
    add $0x10, %ax
    push %ax
    mov $there - 0x100, %ax
    push %ax
    lret
there:
    int $0x20
