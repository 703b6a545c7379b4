# SPDX-License-Identifier: MIT
# Patches its own next instruction.
    .code16
    movb $0x90, target
target:
    nop
    int $0x20
