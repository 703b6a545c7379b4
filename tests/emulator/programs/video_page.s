# SPDX-License-Identifier: MIT
# Teletype on video page 1.
    .code16
    mov $0x0e41, %ax
    mov $0x0100, %bx
    int $0x10
    int $0x20
