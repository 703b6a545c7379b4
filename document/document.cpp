// SPDX-License-Identifier: MIT-0
#include "document/document.h"

TextPosition line_start(int16_t line) {
    const uint16_t length = text_length();
    const uint8_t* entry = document_text() + length + 2 * line;
    const uint16_t address = static_cast<uint16_t>(entry[0] | entry[1] << 8);
    const uint16_t text_start = block_word(block_layout::line_table_address_offset) - length;
    return static_cast<TextPosition>(address - text_start);
}

// Kept out of line: the page display and the searches share one copy.
[[gnu::noinline]] TextPosition line_end(int16_t line) {
    return static_cast<TextPosition>(line_start(static_cast<int16_t>(line + 1)) - line_break::length);
}
