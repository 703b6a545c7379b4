// The DOS services as real interrupt 21h calls. DS already holds the program's
// one segment, so every pointer's offset is its DX. A failed call sets carry.
#include "commands/dos_services.h"

void dos_display_string(const char* text) {
    asm volatile("int $0x21" : : "a"(uint16_t{0x0900}), "d"(text) : "memory");
}

DosHandle dos_create(const char* name) {
    uint16_t result = 0x3C00;
    bool failed;
    asm volatile("int $0x21" : "+a"(result), "=@ccc"(failed) : "c"(uint16_t{0}), "d"(name) : "memory");
    return failed ? no_handle : static_cast<DosHandle>(result);
}

DosHandle dos_open(const char* name) {
    uint16_t result = 0x3D02;  // read and write
    bool failed;
    asm volatile("int $0x21" : "+a"(result), "=@ccc"(failed) : "d"(name) : "memory");
    return failed ? no_handle : static_cast<DosHandle>(result);
}

uint16_t dos_write(DosHandle handle, const uint8_t* data, uint16_t count) {
    uint16_t result = 0x4000;
    asm volatile("int $0x21" : "+a"(result) : "b"(handle), "c"(count), "d"(data) : "memory");
    return result;
}

void dos_close(DosHandle handle) {
    uint16_t function = 0x3E00;
    asm volatile("int $0x21" : "+a"(function) : "b"(handle));
}
