// SPDX-License-Identifier: MIT
// ICU's UTF-16 strings made from and into the UTF-32 that the rest of text/
// works in; for the files of text/ that call ICU.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace text
