// SPDX-License-Identifier: MIT
// The viewer area as the DOS build made it, for the host tools: its bytes, where
// its code ends and where the document block that follows it begins. The build
// generates the definitions from the linked viewer.
#pragma once
#include <cstdint>
#include <span>

namespace viewer_area {
constexpr uint16_t start_address = 0x023D;  // the entry stub calls this
std::span<const uint8_t> bytes();
uint16_t code_end();       // first image address after the code
uint16_t block_address();  // first image address after the viewer area
}  // namespace viewer_area
