// SPDX-License-Identifier: MIT
// UTF-8 read strictly, as a document's characters, and written back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace text {

struct DecodedCharacter {
    char32_t character;
    std::size_t length;  // bytes taken, 1 to 4
};

// The character that starts at bytes[0], or nothing when the bytes there are
// not valid UTF-8: a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate or a value above U+10FFFF.
std::optional<DecodedCharacter> decode_utf8(std::span<const uint8_t> bytes);

// True when every byte belongs to a valid sequence.
bool is_valid_utf8(std::span<const uint8_t> bytes);

// The first and the last character of UTF-8 text: nothing for empty text or
// bytes there that are not UTF-8.
std::optional<char32_t> first_character(std::string_view utf8);
std::optional<char32_t> last_character(std::string_view utf8);

void append_utf8(std::string& out, char32_t character);

// The file without the byte-order mark it may open with (EF BB BF): a mark
// of the encoding, which is no character of the text.
std::span<const uint8_t> without_byte_order_mark(std::span<const uint8_t> file);

}  // namespace text
