# SPDX-License-Identifier: MIT
# A DOS string with no '$' before the end of the segment.
    .code16
    mov $0x09, %ah
    mov $text, %dx
    int $0x21
    int $0x20
text:
    .ascii "no end"
