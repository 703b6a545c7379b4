# SPDX-License-Identifier: MIT
# Two characters by BIOS teletype, a string by DOS, then the end.
    .code16
    mov $0x0e48, %ax        # 'H'
    xor %bh, %bh
    int $0x10
    mov $0x0e69, %ax        # 'i'
    int $0x10
    mov $0x09, %ah
    mov $greeting, %dx
    int $0x21
    int $0x20
greeting:
    .ascii " there$"
