# SPDX-License-Identifier: MIT
    .code16
1:  jmp 1b
