# SPDX-License-Identifier: MIT
# A file name that runs to the end of the segment without a NUL.
    .code16
    mov $0xff00, %di
    mov $0x0100, %cx
    mov $'A', %al
    cld
    rep stosb
    mov $0x3c, %ah
    xor %cx, %cx
    mov $0xff00, %dx
    int $0x21
    int $0x20
