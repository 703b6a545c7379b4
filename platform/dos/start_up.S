/* SPDX-License-Identifier: MIT-0 */
/* The entry stub's near call lands here with a 16-bit return address on the
   stack. The C++ side is 32-bit-operand code that calls with calll and returns
   with retl, so only this routine is ever the target of a 16-bit call. */
        .code16
        .section .text.viewer_start, "ax", @progbits
        .globl viewer_start
viewer_start:
        cld
        movzwl  %sp, %esp
        calll   viewer_main
        retw

        .section .note.GNU-stack, "", @progbits
