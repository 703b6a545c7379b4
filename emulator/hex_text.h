// SPDX-License-Identifier: MIT
// Numbers in messages, written as DOS programmers read them: "21h", "1000:0105".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace emu {

inline std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

inline std::string segment_address(uint16_t segment, uint16_t offset) {
    return hex(segment, 4) + ":" + hex(offset, 4);
}

}  // namespace emu
