# SPDX-License-Identifier: MIT
# About 100 blocks of work before each of two key reads.
    .code16
    call busy
    xor %ah, %ah
    int $0x16
    call busy
    xor %ah, %ah
    int $0x16
    int $0x20
busy:
    mov $100, %cx
1:  loop 1b
    ret
