// The layout's lines as the reader will see them: cells of a glyph and a
// colour, and an anchor where a line has one; written out as tilde markup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace markdown {

struct Cell {
    uint8_t character;
    uint8_t attribute;
};

struct ScreenLine {
    std::optional<uint8_t> anchor;  // its name, "1" to "9" or "0"
    std::vector<Cell> cells;

    std::size_t width() const { return cells.size(); }
    ScreenLine& put(std::string_view text, uint8_t attribute);
    ScreenLine& put(uint8_t character, std::size_t count, uint8_t attribute);
    ScreenLine& put(const ScreenLine& more);
};

using ScreenLines = std::vector<ScreenLine>;

// The lines with the prefix before the first and rest before every other.
ScreenLines prefixed(ScreenLines lines, const ScreenLine& first, const ScreenLine& rest);
ScreenLines indented(ScreenLines lines, std::size_t columns, uint8_t attribute);
void append(ScreenLines& lines, ScreenLines more);

// The text of a document: the document's colour as its leading colour code,
// then every line, with CR LF. Each line starts and ends in the document's
// colour, so that no colour carries over into the lines below, and colours
// change only where the reader can see it; tildes are doubled.
std::string markup_text(const ScreenLines& lines, uint8_t document_colour);

}  // namespace markdown
