// SPDX-License-Identifier: MIT
// A text cut into graphemes, the characters a reader sees: a letter with its
// marks, an emoji with its joiners, modifiers and selectors, a flag's two
// letters, CR LF. Unicode's extended grapheme clusters, through ICU.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace text {

// Where each grapheme ends, as indices into the text, in order; the last is
// the text's size.
std::vector<std::size_t> grapheme_ends(std::u32string_view text);

// The one character a grapheme composes to, if it does (U+0065 U+0301 give é).
std::optional<char32_t> composed_character(std::u32string_view grapheme);

}  // namespace text
