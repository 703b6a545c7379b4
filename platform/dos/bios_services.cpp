// The screen and keyboard services as real BIOS calls. Each wrapper names its
// registers exactly; BH = 0 selects display page 0.
#include "display/bios_services.h"

namespace {
constexpr uint16_t page_0 = 0x0000;
}

void bios_set_cursor(ScreenPosition position) {
    asm volatile("int $0x10" : : "a"(uint16_t{0x0200}), "b"(page_0), "d"(position));
}

ScreenPosition bios_read_cursor() {
    ScreenPosition position;
    uint16_t function = 0x0300;
    asm volatile("int $0x10" : "+a"(function), "=d"(position) : "b"(page_0) : "cx");
    return position;
}

void bios_scroll_up(uint8_t lines, uint8_t fill, ScreenWindow window) {
    uint16_t function = static_cast<uint16_t>(0x0600 | lines);
    // Some BIOSes lose BP on a scroll; keep it.
    asm volatile("push %%bp\n\tint $0x10\n\tpop %%bp"
                 : "+a"(function)
                 : "b"(static_cast<uint16_t>(fill << 8)), "c"(static_cast<uint16_t>(window)),
                   "d"(static_cast<uint16_t>(window >> 16)));
}

void bios_scroll_down(uint8_t lines, uint8_t fill, ScreenWindow window) {
    uint16_t function = static_cast<uint16_t>(0x0700 | lines);
    asm volatile("push %%bp\n\tint $0x10\n\tpop %%bp"
                 : "+a"(function)
                 : "b"(static_cast<uint16_t>(fill << 8)), "c"(static_cast<uint16_t>(window)),
                   "d"(static_cast<uint16_t>(window >> 16)));
}

void bios_write_cells(uint8_t character, uint8_t attribute, uint16_t count) {
    asm volatile("int $0x10"
                 :
                 : "a"(static_cast<uint16_t>(0x0900 | character)), "b"(static_cast<uint16_t>(attribute)),
                   "c"(count));
}

void bios_teletype(uint8_t character) {
    asm volatile("int $0x10" : : "a"(static_cast<uint16_t>(0x0E00 | character)), "b"(page_0));
}

KeyCode bios_read_key() {
    KeyCode key = 0x0000;
    asm volatile("int $0x16" : "+a"(key));
    return key;
}
