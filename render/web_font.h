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

enum class GlyphShapes {
    pixels,  // each glyph the bitmap's pixels as squares, the extra column as a VGA fills it
    none,    // every glyph blank: only the cells' places, for a text layer over a picture
};

struct WebFontRequest {
    std::string_view family;         // the name a style sheet gives it, ASCII letters, digits and spaces
    std::span<const uint8_t> bytes;  // the code page 437 bytes it maps; the font must have their glyphs
    GlyphShapes shapes = GlyphShapes::pixels;
};

// The font file's bytes (an "sfnt" of TrueType outlines).
std::vector<uint8_t> truetype_font(const ConsoleFont& font, const WebFontRequest& request);

}  // namespace render
