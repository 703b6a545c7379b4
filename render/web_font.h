// SPDX-License-Identifier: MIT
// The console font as a TrueType font that a web page can carry: one glyph a
// code page 437 byte, mapped from the Unicode character that shows it, each
// one cell wide (the font's width and its extra column) and one cell high,
// with the baseline a quarter of the height up. At a font size of one cell's
// height in pixels, text in it lays out exactly as the cells of the screen.
#pragma once

#include "render/console_font.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace render {

struct WebFontRequest {
    std::string_view family;         // the name a style sheet gives it, ASCII letters, digits and spaces
    std::span<const uint8_t> bytes;  // the code page 437 bytes it maps; the font must have their glyphs
};

// The font file's bytes (an "sfnt" of TrueType outlines).
std::vector<uint8_t> truetype_font(const ConsoleFont& font, const WebFontRequest& request);

// A font of one blank glyph a cell wide and high for every character: text
// in it over a picture of the screen stands exactly over the cells.
std::vector<uint8_t> blank_cell_font(const ConsoleFont& font, std::string_view family);

}  // namespace render
