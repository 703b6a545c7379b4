// SPDX-License-Identifier: MIT-0
// The DOS services as real interrupt 21h calls. DS already holds the program's
// one segment, so every pointer's offset is its DX. A failed call sets carry.
// Function numbers are loaded with 16-bit moves inside the asm: half the bytes.
#include "services/dos_services.h"

void dos_display_string(const char* text) {
    asm volatile("movb $0x09, %%ah\n\t"
                 "int $0x21"
                 :
                 : "d"(text)
                 : "ax", "memory");
}

DosHandle dos_create(const char* name) {
    uint16_t result;
    bool failed;
    asm volatile("movb $0x3C, %%ah\n\t"
                 "xorw %%cx, %%cx\n\t"  // a normal file
                 "int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "d"(name)
                 : "cx", "memory");
    return failed ? no_handle : static_cast<DosHandle>(result);
}

DosHandle dos_open(const char* name) {
    uint16_t result;
    bool failed;
    asm volatile("movw $0x3D02, %%ax\n\t"  // read and write
                 "int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "d"(name)
                 : "memory");
    return failed ? no_handle : static_cast<DosHandle>(result);
}

uint16_t dos_write(DosHandle handle, const uint8_t* data, uint16_t count) {
    uint16_t result;
    asm volatile("movb $0x40, %%ah\n\t"
                 "int $0x21"
                 : "=a"(result)
                 : "b"(handle), "c"(count), "d"(data)
                 : "memory");
    return result;
}

void dos_close(DosHandle handle) {
    asm volatile("movb $0x3E, %%ah\n\t"
                 "int $0x21"
                 :
                 : "b"(handle)
                 : "ax");
}
