// SPDX-License-Identifier: MIT
#include "text/graphemes.h"

#include "text/icu_strings.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>

namespace text {

std::vector<std::size_t> grapheme_ends(std::u32string_view text) {
    std::vector<std::size_t> ends;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {  // without ICU's rules, every character stands alone
        for (std::size_t end = 1; end <= text.size(); ++end) ends.push_back(end);
        return ends;
    }
    return piece_ends(*breaks, text);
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
