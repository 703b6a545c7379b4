    .code16
1:  jmp 1b
