# SPDX-License-Identifier: MIT
# Shows what the program finds at its start: CS, ES and SS less DS as digits
# ('0' when equal, '@' when 16 paragraphs on), then Y or N for SP = FFFE, the
# int 20h at the prefix's start, the memory top 64 KB on and the empty command
# tail. Ends by a far return to the prefix's offset 0, as DOS programs may.
    .code16
    jmp entry               # the usual start; another header starts at entry
entry:
    mov %sp, %si
    mov %ds, %bx
    mov %cs, %ax
    call difference
    mov %es, %ax
    call difference
    mov %ss, %ax
    call difference
    cmp $0xfffe, %si
    call yes_if_equal
    cmpw $0x20cd, 0x0000
    call yes_if_equal
    mov 0x0002, %ax
    sub %bx, %ax
    cmp $0x1000, %ax
    call yes_if_equal
    cmpw $0x0d00, 0x0080
    call yes_if_equal
    push %ds
    xor %ax, %ax
    push %ax
    lret

difference:                 # AX - BX + '0'
    sub %bx, %ax
    add $'0', %al
    jmp show
yes_if_equal:
    mov $'Y', %al
    je show
    mov $'N', %al
show:
    mov $0x0e, %ah
    push %bx
    xor %bh, %bh
    int $0x10
    pop %bx
    ret
