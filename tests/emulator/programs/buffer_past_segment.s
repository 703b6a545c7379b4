# SPDX-License-Identifier: MIT
# Write 32 bytes from 16 bytes below the segment's end.
    .code16
    mov $0x40, %ah
    mov $1, %bx
    mov $32, %cx
    mov $0xfff0, %dx
    int $0x21
    int $0x20
