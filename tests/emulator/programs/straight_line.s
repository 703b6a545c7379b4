# SPDX-License-Identifier: MIT
# Seven instructions, the int 16h among them, without a jump.
    .code16
    mov $1, %ax
    add %ax, %ax
    nop
    xor %ah, %ah
    int $0x16
    nop
    int $0x20
