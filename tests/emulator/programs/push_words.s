# SPDX-License-Identifier: MIT
# Five words and a 32-bit return address on the stack, 14 bytes, all read
# back from SP, with a document block behind the code.
    .code16
    push %ax
    push %ax
    push %ax
    push %ax
    push %ax
    calll nothing
    pop %ax
    pop %ax
    pop %ax
    pop %ax
    pop %ax
    int $0x20
nothing:
    retl
    .include "document_block.inc"
