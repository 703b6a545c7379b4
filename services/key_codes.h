// SPDX-License-Identifier: MIT-0
// PC keyboard scan codes and character codes the viewer tells keys apart by.
// Shared with the host tools, which map terminal keys onto them.
#pragma once
#include <stdint.h>

namespace scan {
constexpr uint8_t escape = 0x01;
constexpr uint8_t key_t = 0x14;
constexpr uint8_t key_f = 0x21;
constexpr uint8_t key_c = 0x2E;
constexpr uint8_t key_n = 0x31;
constexpr uint8_t f1 = 0x3B;
constexpr uint8_t f10 = 0x44;
constexpr uint8_t home = 0x47;
constexpr uint8_t up = 0x48;
constexpr uint8_t page_up = 0x49;
constexpr uint8_t left = 0x4B;
constexpr uint8_t right = 0x4D;
constexpr uint8_t end = 0x4F;
constexpr uint8_t down = 0x50;
constexpr uint8_t page_down = 0x51;
constexpr uint8_t insert = 0x52;
constexpr uint8_t del = 0x53;
constexpr uint8_t shift_f1 = 0x54; // Shift, Ctrl and Alt with F1 to F10: 0x54 to 0x71
}  // namespace scan

namespace character {
constexpr uint8_t backspace = 0x08;
constexpr uint8_t enter = 0x0D;
constexpr uint8_t escape = 0x1B;
}  // namespace character
