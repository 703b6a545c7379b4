// SPDX-License-Identifier: MIT
#include "text/graphemes.h"

#include "text/icu_strings.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>

namespace text {
namespace {

constexpr char32_t last_single_unit = 0xFFFF;  // beyond it a character takes two UTF-16 units

}  // namespace

std::vector<std::size_t> grapheme_ends(std::u32string_view text) {
    std::vector<std::size_t> ends;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {  // without ICU's rules, every character stands alone
        for (std::size_t end = 1; end <= text.size(); ++end) ends.push_back(end);
        return ends;
    }
    const icu::UnicodeString utf16 = utf16_of(text);
    breaks->setText(utf16);
    // The break iterator counts UTF-16 units.
    std::size_t character = 0;
    int32_t unit = 0;
    for (int32_t boundary = breaks->next(); boundary != icu::BreakIterator::DONE; boundary = breaks->next()) {
        while (unit < boundary) {
            unit += text[character] > last_single_unit ? 2 : 1;
            ++character;
        }
        ends.push_back(character);
    }
    return ends;
}

std::optional<char32_t> composed_character(std::u32string_view grapheme) {
    if (grapheme.size() == 1) return grapheme.front();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString composed = composition->normalize(utf16_of(grapheme), status);
    if (U_FAILURE(status) || composed.countChar32() != 1) return std::nullopt;
    return static_cast<char32_t>(composed.char32At(0));
}

}  // namespace text
