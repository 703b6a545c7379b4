// SPDX-License-Identifier: MIT
// Runs of letters in Latin letters, a word at a time. Scripts written without
// spaces between their words (Han, kana, Thai) are cut into the words that
// ICU's word break finds there, each written whole and apart from the next:
// "可以使用" gives "keyi shiyong", not "ke yi shi yong". Beside them, Latin
// words and digits, and full-width punctuation, are set apart by a space, as
// a Latin text sets its words. Every run is written in pieces of a bounded
// length, since ICU's transliterators take time that grows faster than the
// text they are given.
//
// What ICU gives: Han in Mandarin pinyin, without its tones; kana in Hepburn
// romaji, long vowels written single ("konpyuta"). What it cannot give:
// Japanese readings of kanji, which depend on the word and need a dictionary
// of Japanese that ICU lacks, so kanji read as Mandarin in Japanese text too
// (東京 gives "dongjing"); nor the particles' spoken forms (は is "ha", not "wa").
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace text {

// A word of a run, in Latin letters.
struct LatinWord {
    std::size_t start;  // its first character, in the run
    std::string latin;  // code page 437; a space before it when it is not the run's first word
};

// Writes runs of letters in Latin letters, keeping each word it has written,
// for a text says most of its words many times. Not to be shared between
// threads.
class LatinWords {
public:
    LatinWords();
    ~LatinWords();
    LatinWords(const LatinWords&) = delete;
    LatinWords& operator=(const LatinWords&) = delete;

    // The run (each grapheme of it is_letter) word by word. A run of a script
    // written with spaces is one word, as latin_letters gives it.
    std::vector<LatinWord> of(std::u32string_view run);
    // Letters as one word: a word's syllables are one word in a script
    // written without spaces.
    const std::string& word(std::u32string_view letters);

private:
    // A piece of a run, written at once: where it ends, and whether a word ends there.
    struct Piece {
        std::size_t end;
        bool word_end;
    };
    // The run's words, each cut into pieces no longer than a bound.
    std::vector<Piece> pieces(std::u32string_view run);

    class WordBreaks;
    std::unique_ptr<WordBreaks> breaks_;  // made when first needed
    std::unordered_map<std::u32string, std::string> written_;
};

// Whether a space goes between two characters side by side, written in
// Latin letters: between a letter of a script that sets its words apart and
// a letter or digit beside it, after full-width punctuation before a word
// (，。、：！？ and the closing brackets), and before an opening bracket after
// one. The scripts set apart are those written without spaces, and Hangul,
// whose particles join the Latin word before them ("bat을" gives "bat eul").
bool spaced_apart(char32_t before, char32_t after);

}  // namespace text
