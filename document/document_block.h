// SPDX-License-Identifier: MIT-0
// The document block the viewer carries behind its own code and data: three
// 16-bit header words, the text, then the line table. Shared with the image
// builder and with the DOS program's assembly, so every side agrees on one
// layout.
#pragma once

// Offsets from the block's first byte.
#define VIEWER_BLOCK_LAYOUT(X)         \
    X(text_length_offset, 0)           \
    X(line_entry_count_offset, 2)      \
    X(line_table_address_offset, 4)    \
    X(text_offset, 6) /* text_start is the block's address + 6 */

// Every line of the text ends in CR LF, the last one included: the builder
// writes them so and the viewer reads them so. The one pair of constants for
// every side that writes, reads or checks a document's lines.
#define VIEWER_LINE_BREAK(X) \
    X(uint8_t, cr, 0x0D)     \
    X(uint8_t, lf, 0x0A)     \
    X(uint16_t, length, 2)

#ifndef __ASSEMBLER__
#include <stdint.h>

namespace block_layout {
#define VIEWER_BLOCK_OFFSET(name, value) constexpr uint16_t name = value;
VIEWER_BLOCK_LAYOUT(VIEWER_BLOCK_OFFSET)
#undef VIEWER_BLOCK_OFFSET
}  // namespace block_layout

namespace line_break {
#define VIEWER_LINE_BREAK_VALUE(type, name, value) constexpr type name = value;
VIEWER_LINE_BREAK(VIEWER_LINE_BREAK_VALUE)
#undef VIEWER_LINE_BREAK_VALUE
}  // namespace line_break

// The image builder lays the block directly behind the viewer area; the linker
// (or, on the host, the simulated PC) gives this symbol its place.
extern "C" const uint8_t document_block[];

// Header words lie at odd addresses in the image: read them a byte at a time.
inline uint16_t block_word(uint16_t offset) {
    return static_cast<uint16_t>(document_block[offset] | document_block[offset + 1] << 8);
}
#endif
