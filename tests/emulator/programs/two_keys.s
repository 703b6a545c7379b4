# SPDX-License-Identifier: MIT
# Reads two keys and shows each as its character, then its scan code.
    .code16
    call show_key
    call show_key
    int $0x20

show_key:
    xor %ah, %ah
    int $0x16
    mov %ax, %cx
    mov $0x0e, %ah
    xor %bh, %bh
    int $0x10
    mov %ch, %al
    int $0x10
    ret
