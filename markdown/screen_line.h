// SPDX-License-Identifier: MIT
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

constexpr uint8_t blank = ' ';  // the cell that fills a line's gaps

struct Cell {
    uint8_t character;
    uint8_t attribute;
};

struct ScreenLine {
    std::optional<uint8_t> anchor;  // its name, "1" to "9" or "0"
    std::vector<Cell> cells;
    int source_line = 0;  // the Markdown file's line it shows, from 1; 0 when it shows none

    std::size_t width() const { return cells.size(); }
    ScreenLine& put(std::string_view text, uint8_t attribute);
    ScreenLine& put(uint8_t character, std::size_t count, uint8_t attribute);
    ScreenLine& put(const ScreenLine& more);
};

using ScreenLines = std::vector<ScreenLine>;

// The lines with the prefix before the first and rest before every other; each
// keeps its anchor and source line.
ScreenLines prefixed(ScreenLines lines, const ScreenLine& first, const ScreenLine& rest);
ScreenLines indented(ScreenLines lines, std::size_t columns, uint8_t attribute);
void append(ScreenLines& lines, ScreenLines more);
// Gives the lines that show no source line yet this one.
void place_at(ScreenLines& lines, int source_line);

// The text of a document: the document's colour as its leading colour code,
// then every line, with CR LF. Each line starts and ends in the document's
// colour, so that no colour carries over into the lines below, and colours
// change only where the reader can see it; tildes are doubled.
std::string markup_text(const ScreenLines& lines, uint8_t document_colour);

}  // namespace markdown
