// SPDX-License-Identifier: MIT
#include "text/latin_words.h"

#include "text/icu_strings.h"
#include "text/transliteration.h"

#include <algorithm>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace text {
namespace {

// The longest piece given to a transliterator at once. Han's rules, which
// lengthen the text, cost time in proportion to the text after each
// character, so a whole run of them would take quadratic time; a word is
// rarely longer than a few letters.
constexpr std::size_t longest_piece = 256;

UScriptCode script_of(char32_t character) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(character), &status);
    return U_SUCCESS(status) ? script : USCRIPT_INVALID_CODE;
}

bool written_without_spaces(char32_t letter) {
    const UScriptCode script = script_of(letter);
    return script != USCRIPT_INVALID_CODE && uscript_breaksBetweenLetters(script);
}

bool is_han(char32_t letter) { return script_of(letter) == USCRIPT_HAN; }

// Where a word break of ICU's parts two words in Latin letters: beside Han,
// whose words ICU finds in its dictionary, and where the script changes
// (kana to Han, katakana to hiragana). Inside kana or Thai it does not: kana
// cut before a small っ read wrong, and Thai's transliterator sets its words
// apart itself.
bool parts_words(char32_t before, char32_t after) {
    if (is_han(before) || is_han(after)) return true;
    const UScriptCode first = script_of(before), second = script_of(after);
    const auto shared = [](UScriptCode script) { return script == USCRIPT_COMMON || script == USCRIPT_INHERITED; };
    return !shared(first) && !shared(second) && first != second;
}

bool is_wide(char32_t character) {
    const auto width = static_cast<UEastAsianWidth>(
        u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_EAST_ASIAN_WIDTH));
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

bool is_mark(char32_t character) {
    const int8_t kind = u_charType(static_cast<UChar32>(character));
    return kind == U_NON_SPACING_MARK || kind == U_ENCLOSING_MARK || kind == U_COMBINING_SPACING_MARK;
}

}  // namespace

// ICU's word break, made once for all the runs: making one takes longer than
// reading a sentence with it.
class LatinWords::WordBreaks {
public:
    WordBreaks() {
        UErrorCode status = U_ZERO_ERROR;
        breaks_.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) breaks_.reset();
    }

    // Where the run's words end, in characters; the run whole without ICU's rules.
    std::vector<std::size_t> word_ends(std::u32string_view run) {
        if (!breaks_) return {run.size()};
        return piece_ends(*breaks_, run);
    }

private:
    std::unique_ptr<icu::BreakIterator> breaks_;
};

LatinWords::LatinWords() = default;
LatinWords::~LatinWords() = default;

std::vector<LatinWords::Piece> LatinWords::pieces(std::u32string_view run) {
    const bool in_words = std::ranges::any_of(run, written_without_spaces);
    if (!in_words && run.size() <= longest_piece) return {{run.size(), true}};
    if (!breaks_) breaks_ = std::make_unique<WordBreaks>();
    const std::vector<std::size_t> breaks = breaks_->word_ends(run);
    std::vector<Piece> pieces;
    std::size_t start = 0;
    for (std::size_t index = 0; index < breaks.size(); ++index) {
        // Too long for a piece, and no word break before the bound: cut
        // there, before a letter rather than a mark.
        while (breaks[index] - start > longest_piece) {
            std::size_t cut = start + longest_piece;
            while (cut > start + 1 && is_mark(run[cut])) --cut;
            pieces.push_back({cut, false});
            start = cut;
        }
        const std::size_t end = breaks[index];
        const bool last = index + 1 == breaks.size();
        const bool word_end = last || (in_words && parts_words(run[end - 1], run[end]));
        if (word_end || breaks[index + 1] - start > longest_piece) {
            pieces.push_back({end, word_end});
            start = end;
        }
    }
    return pieces;
}

std::vector<LatinWord> LatinWords::of(std::u32string_view run) {
    std::vector<LatinWord> words;
    std::size_t start = 0;
    bool word_start = true;
    for (const Piece& piece : pieces(run)) {
        const std::string& latin = word(run.substr(start, piece.end - start));
        if (!latin.empty()) words.push_back({start, (word_start && !words.empty() ? " " : "") + latin});
        word_start = piece.word_end;
        start = piece.end;
    }
    return words;
}

const std::string& LatinWords::word(std::u32string_view letters) {
    auto [known, fresh] = written_.try_emplace(std::u32string(letters));
    if (fresh) {
        known->second = latin_letters(letters);
        // Han's syllables come apart.
        if (std::ranges::any_of(letters, is_han)) std::erase(known->second, ' ');
    }
    return known->second;
}

bool spaced_apart(char32_t before, char32_t after) {
    const auto stands_apart = [](char32_t letter) {
        return written_without_spaces(letter) || script_of(letter) == USCRIPT_HANGUL;
    };
    const auto kind = [](char32_t character) { return u_charType(static_cast<UChar32>(character)); };
    const bool word_before = u_isalnum(static_cast<UChar32>(before)), word_after = u_isalnum(static_cast<UChar32>(after));
    const bool closes = is_wide(before) && (kind(before) == U_OTHER_PUNCTUATION || kind(before) == U_END_PUNCTUATION);
    const bool opens = is_wide(after) && kind(after) == U_START_PUNCTUATION;
    return (word_before && word_after && (stands_apart(before) || stands_apart(after))) || (closes && word_after) ||
           (word_before && opens);
}

}  // namespace text
