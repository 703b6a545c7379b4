# SPDX-License-Identifier: MIT
# Create a read-only file: attribute 1.
    .code16
    mov $0x3c, %ah
    mov $1, %cx
    mov $name, %dx
    int $0x21
    int $0x20
name:
    .asciz "RO.TXT"
