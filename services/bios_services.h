// SPDX-License-Identifier: MIT-0
// The PC BIOS screen and keyboard services the viewer calls, one free function
// each. platform/dos/ reaches the real BIOS; platform/pc/ binds them to the
// simulated PC. Every write goes to display page 0.
#pragma once
#include <stdint.h>

#include "services/viewer_values.h"

// A screen position as the BIOS takes it in DX: row in the high byte, column in
// the low byte.
using ScreenPosition = uint16_t;

constexpr ScreenPosition screen_position(uint8_t row, uint8_t column) {
    return static_cast<ScreenPosition>(row << 8 | column);
}
constexpr uint8_t position_row(ScreenPosition position) { return static_cast<uint8_t>(position >> 8); }
constexpr uint8_t position_column(ScreenPosition position) { return static_cast<uint8_t>(position); }

// A window for the scroll services: top-left corner in the low word (CX),
// bottom-right corner in the high word (DX).
using ScreenWindow = uint32_t;

constexpr ScreenWindow screen_window(ScreenPosition top_left, ScreenPosition bottom_right) {
    return static_cast<ScreenWindow>(bottom_right) << 16 | top_left;
}
constexpr ScreenPosition window_top_left(ScreenWindow window) { return static_cast<ScreenPosition>(window); }
constexpr ScreenPosition window_bottom_right(ScreenWindow window) { return static_cast<ScreenPosition>(window >> 16); }

// A key as the keyboard read gives it in AX: scan code high, character code low.
using KeyCode = uint16_t;

constexpr uint8_t key_scan_code(KeyCode key) { return static_cast<uint8_t>(key >> 8); }
constexpr uint8_t key_character(KeyCode key) { return static_cast<uint8_t>(key); }

void bios_set_cursor(ScreenPosition position);                               // 10h/02h
ScreenPosition bios_read_cursor();                                           // 10h/03h
void bios_scroll_up(uint8_t lines, uint8_t fill, ScreenWindow window);       // 10h/06h
void bios_scroll_down(uint8_t lines, uint8_t fill, ScreenWindow window);     // 10h/07h; 0 lines clears
void bios_write_cells(uint8_t character, uint8_t attribute, uint16_t count); // 10h/09h
void bios_teletype(uint8_t character);                                       // 10h/0Eh
KeyCode bios_read_key();                                                     // 16h/00h
