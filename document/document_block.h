// SPDX-License-Identifier: MIT-0
// The document block the viewer carries behind its own code and data: three
// 16-bit header words, the text, then the line table. Shared with the image
// builder, so both sides agree on one layout.
#pragma once
#include <stdint.h>

namespace block_layout {
constexpr uint16_t text_length_offset = 0;
constexpr uint16_t line_entry_count_offset = 2;
constexpr uint16_t line_table_address_offset = 4;
constexpr uint16_t text_offset = 6;  // text_start is the block's address + 6
}  // namespace block_layout

// Every line of the text ends in CR LF, the last one included: the builder
// writes them so and the viewer reads them so. The one pair of constants for
// every side that writes, reads or checks a document's lines.
namespace line_break {
constexpr uint8_t cr = 0x0D;
constexpr uint8_t lf = 0x0A;
constexpr uint16_t length = 2;
}  // namespace line_break

// The image builder lays the block directly behind the viewer area; the linker
// (or, on the host, the simulated PC) gives this symbol its place.
extern "C" const uint8_t document_block[];

// Header words lie at odd addresses in the image: read them a byte at a time.
inline uint16_t block_word(uint16_t offset) {
    return static_cast<uint16_t>(document_block[offset] | document_block[offset + 1] << 8);
}
