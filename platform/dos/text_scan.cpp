// SPDX-License-Identifier: MIT-0
// The scans count down the bytes in CX. DS and ES both hold the program's
// one segment, so the string instructions read the text where it lies.
#include "services/text_scan.h"

// REPNE SCASB leaves DI behind the byte it found.
const uint8_t* find_byte(const uint8_t* from, const uint8_t* end, uint8_t byte) {
    auto count = static_cast<uint16_t>(end - from);
    asm("jcxz 1f\n\t"
        "repne scasb\n\t"
        "jne 1f\n\t"
        "decw %%di\n"
        "1:"
        : "+D"(from), "+c"(count)
        : "a"(byte)
        : "cc", "memory");
    return from;
}

// The byte goes to AL and is compared with with_bit_5 in AH; SI is one byte
// on after each LODSB. JE and LOOP rather than LOOPNE: over a range of one
// byte, the emulated PC's CPU (unicorn) lost the match that LOOPNE stopped on,
// which DOSBox keeps; JE and LOOP run alike everywhere.
const uint8_t* find_byte_with_bit_5(const uint8_t* from, const uint8_t* end, uint8_t with_bit_5) {
    auto count = static_cast<uint16_t>(end - from);
    auto compared = static_cast<uint16_t>(with_bit_5 << 8);
    asm("jcxz 2f\n"
        "1:\n\t"
        "lodsb\n\t"
        "orb $0x20, %%al\n\t"
        "cmpb %%ah, %%al\n\t"
        "je 3f\n\t"
        "loop 1b\n\t"
        "incw %%si\n"  // none found: SI ends at end
        "3:\n\t"
        "decw %%si\n"
        "2:"
        : "+S"(from), "+c"(count), "+a"(compared)
        :
        : "cc", "memory");
    return from;
}
