# SPDX-License-Identifier: MIT
# Reads a word again after popping it: below SP, nothing valid lives.
    .code16
    push %ax
    pop %ax
    mov %sp, %bx
    mov -2(%bx), %ax
    int $0x20
    .include "document_block.inc"
