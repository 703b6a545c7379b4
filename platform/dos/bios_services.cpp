// The screen and keyboard services as real BIOS calls. Each wrapper loads its
// function number with a 16-bit move inside the asm (half the bytes of the
// compiler's 32-bit one) and stays out of line, so the many callers share it.
// BH = 0 selects display page 0.
#include "display/bios_services.h"

#define BIOS_SERVICE

BIOS_SERVICE void bios_set_cursor(ScreenPosition position) {
    asm volatile("movw $0x0200, %%ax\n\t"
                 "xorw %%bx, %%bx\n\t"
                 "int $0x10"
                 :
                 : "d"(position)
                 : "ax", "bx");
}

BIOS_SERVICE ScreenPosition bios_read_cursor() {
    ScreenPosition position;
    asm volatile("movw $0x0300, %%ax\n\t"
                 "xorw %%bx, %%bx\n\t"
                 "int $0x10"
                 : "=d"(position)
                 :
                 : "ax", "bx", "cx");
    return position;
}

// Some BIOSes lose BP on a scroll; keep it.
BIOS_SERVICE void bios_scroll_up(uint8_t lines, uint8_t fill, ScreenWindow window) {
    asm volatile("movb $0x06, %%ah\n\t"
                 "movb %%dl, %%bh\n\t"
                 "movl %%ecx, %%edx\n\t"
                 "shrl $16, %%edx\n\t"
                 "push %%bp\n\t"
                 "int $0x10\n\t"
                 "pop %%bp"
                 : "+a"(lines), "+d"(fill), "+c"(window)
                 :
                 : "bx");
}

BIOS_SERVICE void bios_scroll_down(uint8_t lines, uint8_t fill, ScreenWindow window) {
    asm volatile("movb $0x07, %%ah\n\t"
                 "movb %%dl, %%bh\n\t"
                 "movl %%ecx, %%edx\n\t"
                 "shrl $16, %%edx\n\t"
                 "push %%bp\n\t"
                 "int $0x10\n\t"
                 "pop %%bp"
                 : "+a"(lines), "+d"(fill), "+c"(window)
                 :
                 : "bx");
}

BIOS_SERVICE void bios_write_cells(uint8_t character, uint8_t attribute, uint16_t count) {
    asm volatile("movb $0x09, %%ah\n\t"
                 "movb %%dl, %%bl\n\t"
                 "movb $0, %%bh\n\t"
                 "int $0x10"
                 : "+a"(character)
                 : "d"(attribute), "c"(count)
                 : "bx");
}

BIOS_SERVICE void bios_teletype(uint8_t character) {
    asm volatile("movb $0x0E, %%ah\n\t"
                 "xorw %%bx, %%bx\n\t"
                 "int $0x10"
                 : "+a"(character)
                 :
                 : "bx");
}

BIOS_SERVICE KeyCode bios_read_key() {
    KeyCode key;
    asm volatile("movb $0x00, %%ah\n\t"
                 "int $0x16"
                 : "=a"(key));
    return key;
}
