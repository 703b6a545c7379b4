// SPDX-License-Identifier: MIT
// Reading a document's file as its author wrote it, in code page 437 or in
// UTF-8, into the code page 437 text the builder takes; every character
// without a glyph is reported where the author's editor shows it.
#pragma once

#include "authoring/diagnostic.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace text {
class LatinWords;
}

namespace authoring {

enum class Encoding { cp437, utf8, automatic };

// "cp437", "utf-8" (or "utf8") and "auto".
std::optional<Encoding> encoding_named(std::string_view name);

struct ReadingOptions {
    Encoding encoding = Encoding::automatic;
    bool transliterate = false;  // a readable stand-in for every character without a glyph, each with a warning
    // Control characters give way, each with a warning, even without
    // transliterate: a Markdown file never holds one the reader needs.
    bool controls_give_way = false;
    // The words transliterated so far, kept for the readings of pieces of one
    // file (else each reading keeps its own), for ICU takes microseconds a word.
    text::LatinWords* latin_words = nullptr;
};

class SourceTextBuilder;

// The document read: its code page 437 text, with line ends as written, and
// what is needed to report a place in that text as the author sees the file.
class SourceText {
public:
    Encoding encoding = Encoding::cp437;  // how the file was read: cp437 or utf8 (for a refused file, as asked)
    // In an encoding no document is read in (UTF-16, UTF-32): the one diagnostic
    // names it and says how to convert the file; there is no text.
    bool refused = false;
    std::vector<uint8_t> text;
    std::vector<Diagnostic> diagnostics;  // what reading found, in the order of the file

    // Line numbers count from 1, as do columns; a byte column counts bytes of
    // the text's line, a column characters of the file's line.
    int line_count() const { return static_cast<int>(line_starts_.size()); }
    // The characters of a line, without its line end.
    std::u32string_view line(int line) const;
    // The column of the character that gave the text's byte at byte_column; a
    // byte column past the line's end gives the column after its last character.
    int column(int line, int byte_column) const;

private:
    friend class SourceTextBuilder;
    std::u32string characters_;            // the file's characters, line ends included
    std::vector<std::size_t> line_starts_;  // in characters_
    std::vector<std::size_t> text_line_starts_;  // in text
    std::vector<uint32_t> byte_columns_;    // one for each byte of text
};

// With Encoding::automatic, a file that is valid UTF-8 and holds at least one
// character beyond ASCII, or that opens with a byte-order mark, is read as
// UTF-8; any other as code page 437, with a warning when UTF-8 letters stand
// beside bytes that are no UTF-8 (but never for the line drawing that code
// page 437 text forms as UTF-8 by chance). A leading byte-order mark is
// dropped. A UTF-16 or UTF-32 file, known by its byte-order mark or its zero
// bytes, is refused in any encoding, named as what it is.
//
// Read as UTF-8, each grapheme is one glyph, its marks composed with it, or it
// has none: an error at its place, or, with transliterate, a stand-in with one
// warning for each different grapheme. Control characters then give way too,
// but for the tab and the line ends: a run of them is a space where it stands
// between two words, else nothing (a form feed alone on its line leaves the
// line empty). Pieces of a larger file, such as the text of a Markdown
// paragraph, are read the same way: whole runs at a time, for transliteration
// reads letters with their neighbours, and a script written without spaces
// word by word, set apart from the Latin words beside it (latin_words.h).
SourceText read_document(std::span<const uint8_t> file, const ReadingOptions& options);

// Code page 437 bytes as the UTF-8 of their glyphs, for messages.
std::string glyphs_of(std::string_view bytes);

}  // namespace authoring
