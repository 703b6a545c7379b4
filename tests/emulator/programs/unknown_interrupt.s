# SPDX-License-Identifier: MIT
# The disk service, interrupt 13h.
    .code16
    xor %ax, %ax
    int $0x13
