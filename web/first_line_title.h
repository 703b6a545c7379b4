// SPDX-License-Identifier: MIT
// The title a page takes from its document when it is given none: the first
// line that holds a word, as the screen shows it, from its first word to its
// last, box drawing and runs of spaces in it as one space, and a title
// spaced out a letter at a time (O R V E L L O) as the word it spells.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace web {

// UTF-8; empty for a text without a word.
std::string first_line_of_words(std::span<const uint8_t> text);

}  // namespace web
