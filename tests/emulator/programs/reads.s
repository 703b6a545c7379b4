# SPDX-License-Identifier: MIT
# Reads a byte and a word of four bytes at 0x0120, then the byte behind them.
    .code16
    mov data, %al
    mov data + 2, %ax
    mov data + 4, %al
    int $0x20
    .org 0x0120 - 0x0100
data:
    .byte 1, 2, 3, 4, 5
