// SPDX-License-Identifier: MIT-0
// The screen and keyboard services as real BIOS calls. Each wrapper loads its
// function number inside the asm, with a move of a byte or a word: the
// compiler's own would load all 32 bits, and the wrappers are inlined at every
// call. BH = 0 selects display page 0.
#include "services/bios_services.h"

void bios_set_cursor(ScreenPosition position) {
    asm volatile("movw $0x0200, %%ax\n\t"
                 "xorw %%bx, %%bx\n\t"
                 "int $0x10"
                 :
                 : "d"(position)
                 : "ax", "bx");
}

ScreenPosition bios_read_cursor() {
    ScreenPosition position;
    asm volatile("movw $0x0300, %%ax\n\t"
                 "xorw %%bx, %%bx\n\t"
                 "int $0x10"
                 : "=d"(position)
                 :
                 : "ax", "bx", "cx");
    return position;
}

namespace {

constexpr uint8_t scroll_up_function = 0x06;
constexpr uint8_t scroll_down_function = 0x07;

// Some BIOSes lose BP on a scroll; keep it.
template <uint8_t Function>
void bios_scroll(uint8_t lines, uint8_t fill, ScreenWindow window) {
    asm volatile("movb %[function], %%ah\n\t"
                 "movb %%dl, %%bh\n\t"
                 "movl %%ecx, %%edx\n\t"
                 "shrl $16, %%edx\n\t"
                 "push %%bp\n\t"
                 "int $0x10\n\t"
                 "pop %%bp"
                 : "+a"(lines), "+d"(fill), "+c"(window)
                 : [function] "i"(Function)
                 : "bx");
}

}  // namespace

void bios_scroll_up(uint8_t lines, uint8_t fill, ScreenWindow window) {
    bios_scroll<scroll_up_function>(lines, fill, window);
}

void bios_scroll_down(uint8_t lines, uint8_t fill, ScreenWindow window) {
    bios_scroll<scroll_down_function>(lines, fill, window);
}

void bios_write_cells(uint8_t character, uint8_t attribute, uint16_t count) {
    asm volatile("movb $0x09, %%ah\n\t"
                 "movb %%dl, %%bl\n\t"
                 "movb $0, %%bh\n\t"
                 "int $0x10"
                 : "+a"(character)
                 : "d"(attribute), "c"(count)
                 : "bx");
}

void bios_teletype(uint8_t character) {
    asm volatile("movb $0x0E, %%ah\n\t"
                 "xorw %%bx, %%bx\n\t"
                 "int $0x10"
                 : "+a"(character)
                 :
                 : "bx");
}

KeyCode bios_read_key() {
    KeyCode key;
    asm volatile("movb $0x00, %%ah\n\t"
                 "int $0x16"
                 : "=a"(key));
    return key;
}
