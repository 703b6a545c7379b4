# SPDX-License-Identifier: MIT
# Reads the block and the stack where it may, then the byte behind the image.
    .code16
    push %ax
    pop %ax
    mov text, %al
    mov image_end - 1, %al
    mov image_end, %al
    int $0x20
    .include "document_block.inc"
