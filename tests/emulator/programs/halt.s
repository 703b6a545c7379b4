# SPDX-License-Identifier: MIT
    .code16
    nop
    hlt
    int $0x20
