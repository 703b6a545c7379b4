# SPDX-License-Identifier: MIT
# Every video function once, with a distinct value in every register it reads,
# so that a register taken for another shows on the screen.
    .code16
    mov $0x02, %ah          # cursor to row 3, column 5
    xor %bh, %bh
    mov $0x0305, %dx
    int $0x10
    mov $0x0941, %ax        # four 'A' in 0x1E
    mov $0x001e, %bx
    mov $4, %cx
    int $0x10
    mov $0x0e42, %ax        # 'B' by teletype
    xor %bh, %bh
    int $0x10
    mov $0x03, %ah          # the cursor, shown as four digits: row, column, shape
    int $0x10
    mov %dh, %al
    call digit
    mov %dl, %al
    call digit
    mov %ch, %al
    call digit
    mov %cl, %al
    call digit
    mov $0x0601, %ax        # up 1 line, fill 0x17, rows 1 to 4, columns 2 to 6
    mov $0x1700, %bx
    mov $0x0102, %cx
    mov $0x0406, %dx
    int $0x10
    mov $0x0702, %ax        # down 2 lines, fill 0x2A, rows 0 to 5, columns 4 to 9
    mov $0x2a00, %bx
    mov $0x0004, %cx
    mov $0x0509, %dx
    int $0x10
    int $0x20

digit:                      # AL + '0' by teletype, page 0
    add $'0', %al
    mov $0x0e, %ah
    xor %bh, %bh
    int $0x10
    ret
