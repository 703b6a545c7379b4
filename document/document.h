// SPDX-License-Identifier: MIT-0
// Reading the document block in place. Places in the text are byte offsets
// from its first byte; the line table's image addresses become offsets by
// taking off text_start, which is line_table_address - text_length. The
// builder ends every line, the last one included, with CR LF, and every
// reader stops at a line's CR or LF: nothing behind the text is read.
#pragma once
#include <stdint.h>

#include "document/document_block.h"

using TextPosition = uint16_t;

namespace text_byte_value {
constexpr uint8_t tilde = '~';
constexpr uint8_t anchor_mark = '#';
}  // namespace text_byte_value

inline const uint8_t* document_text() { return document_block + block_layout::text_offset; }
inline uint16_t text_length() { return block_word(block_layout::text_length_offset); }
inline int16_t line_entry_count() { return static_cast<int16_t>(block_word(block_layout::line_entry_count_offset)); }

// The start of line k, for 0 <= k <= N - 1.
TextPosition line_start(int16_t line);

// Where line k's content ends, for 0 <= k <= N - 2: its CR, two bytes before
// the next line's start, as every line of the text ends in CR LF.
TextPosition line_end(int16_t line);
