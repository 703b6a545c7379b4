# SPDX-License-Identifier: MIT
# Open for reading only: access mode 0.
    .code16
    mov $0x3d00, %ax
    mov $name, %dx
    int $0x21
    int $0x20
name:
    .asciz "IN.TXT"
