// Characters named as Unicode names them, for messages: "U+2014 EM DASH".
#pragma once

#include <string>

namespace text {

// The code point and the character's name; characters without a name (controls,
// private use) get Unicode's label for their kind, such as <control-0009>.
std::string character_name(char32_t character);

// How many terminal columns the character takes: 2 for the wide East Asian
// forms, 0 for combining marks, 1 for the rest. Keeps a caret under its column.
int display_width(char32_t character);

}  // namespace text
