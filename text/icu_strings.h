// SPDX-License-Identifier: MIT
// ICU's UTF-16 strings made from and into the UTF-32 that the rest of text/
// works in, and its break iterators' places counted in UTF-32 too; for the
// files of text/ that call ICU.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

namespace text {

inline icu::UnicodeString utf16_of(std::u32string_view text) {
    return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                         static_cast<int32_t>(text.size()));
}

inline std::u32string utf32_of(const icu::UnicodeString& text) {
    std::u32string characters;
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1))
        characters.push_back(static_cast<char32_t>(text.char32At(at)));
    return characters;
}

// Where the text's pieces end, after each boundary the iterator finds in it,
// in characters: the iterator counts UTF-16 units.
inline std::vector<std::size_t> piece_ends(icu::BreakIterator& breaks, std::u32string_view text) {
    constexpr char32_t last_single_unit = 0xFFFF;  // beyond it a character takes two units
    const icu::UnicodeString utf16 = utf16_of(text);
    breaks.setText(utf16);
    std::vector<std::size_t> ends;
    std::size_t character = 0;
    int32_t unit = 0;
    for (int32_t boundary = breaks.next(); boundary != icu::BreakIterator::DONE; boundary = breaks.next()) {
        while (unit < boundary) {
            unit += text[character] > last_single_unit ? 2 : 1;
            ++character;
        }
        ends.push_back(character);
    }
    return ends;
}

}  // namespace text
