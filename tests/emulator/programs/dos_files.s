# SPDX-License-Identifier: MIT
# DOS file calls, each with the carry set before it, shown as 'k' when it
# succeeds or 'E' and the error code when it fails. The write also shows its
# count. Writes "hello" to OUT.TXT.
    .code16
    mov $0x3c, %ah          # create OUT.TXT
    xor %cx, %cx
    mov $out_name, %dx
    stc
    int $0x21
    call result
    mov %ax, %bx            # write "hello" to it
    mov $0x40, %ah
    mov $5, %cx
    mov $hello, %dx
    stc
    int $0x21
    call result
    add $'0', %al
    call show
    mov $0x3e, %ah          # close it
    stc
    int $0x21
    call result
    mov $0x3d02, %ax        # open it again, and close it
    mov $out_name, %dx
    stc
    int $0x21
    call result
    mov %ax, %bx
    mov $0x3e, %ah
    stc
    int $0x21
    call result
    mov $0x3d02, %ax        # open a file that is not there
    mov $missing_name, %dx
    stc
    int $0x21
    call result
    mov $0x3c, %ah          # create with an empty name
    xor %cx, %cx
    mov $empty_name, %dx
    stc
    int $0x21
    call result
    mov $0x40, %ah          # write and close through a handle never opened
    mov $0x77, %bx
    mov $5, %cx
    mov $hello, %dx
    stc
    int $0x21
    call result
    mov $0x3e, %ah
    mov $0x77, %bx
    stc
    int $0x21
    call result
    int $0x20

result:                     # 'k', or 'E' and AL + '0'; keeps AX and BX
    push %ax
    jc 1f
    mov $'k', %al
    call show
    pop %ax
    ret
1:  mov $'E', %al
    call show
    pop %ax
    push %ax
    add $'0', %al
    call show
    pop %ax
    ret
show:                       # AL by teletype; keeps BX
    push %ax
    push %bx
    mov $0x0e, %ah
    xor %bh, %bh
    int $0x10
    pop %bx
    pop %ax
    ret

out_name:
    .asciz "OUT.TXT"
missing_name:
    .asciz "MISSING.TXT"
empty_name:
    .byte 0
hello:
    .ascii "hello"
