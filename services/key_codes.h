// SPDX-License-Identifier: MIT-0
// PC keyboard scan codes and character codes the viewer tells keys apart by.
// Shared with the host tools, which map terminal keys onto them, and with the
// DOS program, whose assembly takes the same lists through the C preprocessor.
#pragma once

#define VIEWER_SCAN_CODES(X) \
    X(escape, 0x01)          \
    X(key_t, 0x14)           \
    X(key_f, 0x21)           \
    X(key_c, 0x2E)           \
    X(key_n, 0x31)           \
    X(f1, 0x3B)              \
    X(f10, 0x44)             \
    X(home, 0x47)            \
    X(up, 0x48)              \
    X(page_up, 0x49)         \
    X(left, 0x4B)            \
    X(right, 0x4D)           \
    X(end, 0x4F)             \
    X(down, 0x50)            \
    X(page_down, 0x51)       \
    X(insert, 0x52)          \
    X(del, 0x53)             \
    X(shift_f1, 0x54) /* Shift, Ctrl and Alt with F1 to F10: 0x54 to 0x71 */

#define VIEWER_CHARACTER_CODES(X) \
    X(backspace, 0x08)            \
    X(enter, 0x0D)                \
    X(escape, 0x1B)

#ifndef __ASSEMBLER__
#include <stdint.h>

#define VIEWER_KEY_CODE(name, value) constexpr uint8_t name = value;
namespace scan {
VIEWER_SCAN_CODES(VIEWER_KEY_CODE)
}  // namespace scan

namespace character {
VIEWER_CHARACTER_CODES(VIEWER_KEY_CODE)
}  // namespace character
#undef VIEWER_KEY_CODE
#endif
