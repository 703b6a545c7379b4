# SPDX-License-Identifier: MIT
# Scans five bytes for a zero with REPNE SCASB and finds none: the scan's
# five rounds count as five instructions, as a CPU executes them.
    .code16
    mov $5, %cx
    mov $data, %di
    xor %al, %al
    repne scasb
    int $0x20
data:
    .byte 1, 2, 3, 4, 5
