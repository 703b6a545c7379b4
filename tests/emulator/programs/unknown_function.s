# SPDX-License-Identifier: MIT
# DOS function 4Ch, which the viewer never calls.
    .code16
    mov $0x4c00, %ax
    int $0x21
