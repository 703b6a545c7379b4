// SPDX-License-Identifier: MIT
// Readable stand-ins, in code page 437, for the characters it has no glyph
// for, used only when the author asks for them (--transliterate, and Markdown
// unless told not to). Letters of other scripts become Latin letters through
// ICU's transliterators, a whole run of them at a time, since a syllable's
// reading depends on its neighbours; emoji and symbols become a look-alike
// glyph where one reads right (✔ gives √) or their name in brackets
// ([rocket]); a flag names its country. A stand-in holds only bytes a document
// shows as they are: no control byte, and no tilde, which would be markup.
#pragma once

#include <string>
#include <string_view>

namespace text {

// A grapheme written as part of a word, so transliterated with the letters
// around it: a letter code page 437 lacks, a mark, or a letter of a script
// other than Latin even where the code page has it (the Greek α of "άλφα").
bool is_letter(std::u32string_view grapheme);

// A run of letters (each grapheme of it is_letter) in Latin letters: Cyrillic
// "Привет" gives "Privet", Hangul "한국어" "hangug-eo", kana "とうきょう" "toukyou".
std::string latin_letters(std::u32string_view run);

// The stand-in for one grapheme that is no letter: a space for odd spaces,
// nothing for invisible marks, a look-alike or plain spelling (-, ", ..., (C),
// ->, √ for a check mark), an emoji sequence taken whole (skin tones and
// selectors dropped, a flag as "[flag: France]", a keycap as "[1]"), else the
// characters' names in brackets, and "?" for a character without a name.
std::string stand_in(std::u32string_view grapheme);

// A character that only moves the text on: a control character (U+0000 to
// U+001F, U+0080 to U+009F) or Unicode's line and paragraph separators. Not
// DEL (U+007F), which code page 437 shows as the glyph ⌂.
bool is_control(char32_t character);
// Of those, the ones a text leaves out or writes as a space: all but the tab
// and the line ends a file's lines are cut at (LF, CR).
bool is_stray_control(char32_t character);
// Whether a run of stray control characters is written as a space, given the
// characters on either side of it (a line feed at a line's start or end): so
// it is between two characters that are not white space, that no two words
// run together. Anywhere else it is left out.
bool spaced_between(char32_t before, char32_t after);

}  // namespace text
