# SPDX-License-Identifier: MIT
# A division by zero: the CPU raises interrupt 0 itself.
    .code16
    xor %cl, %cl
    div %cl
    int $0x20
