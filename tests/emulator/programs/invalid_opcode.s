# SPDX-License-Identifier: MIT
    .code16
    nop
    ud2
    int $0x20
