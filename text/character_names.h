// SPDX-License-Identifier: MIT
// Characters named as Unicode names them, for messages: "U+2014 EM DASH".
#pragma once

#include <string>
#include <string_view>

namespace text {

// The code point and the character's name. A control character gets the name
// Unicode gives it as an alias (U+000C FORM FEED); characters without a name
// (private use, unassigned) get Unicode's label for their kind, such as
// <private-use-E000>.
std::string character_name(char32_t character);

// The names of a grapheme's characters: "U+1F44D THUMBS UP SIGN + U+1F3FD
// EMOJI MODIFIER FITZPATRICK TYPE-4"; one character is named as above.
std::string grapheme_name(std::u32string_view grapheme);

// How many terminal columns the character takes: 2 for the wide East Asian
// forms, 0 for combining marks, 1 for the rest. Keeps a caret under its column.
int display_width(char32_t character);

}  // namespace text
