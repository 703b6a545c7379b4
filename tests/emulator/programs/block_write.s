# SPDX-License-Identifier: MIT
# Writes into its document block's text.
    .code16
    movb $'X', text
    int $0x20
    .include "document_block.inc"
