// SPDX-License-Identifier: MIT
// The 80x25 text screen drawn as a VGA draws it: each cell one glyph of the
// console font in its attribute's two colours, one column wider than the
// glyph. The extra column repeats the glyph's last one for the line-drawing
// bytes 0xC0 to 0xDF, so that their lines join; elsewhere it is background.
#pragma once

#include "platform/pc/pc_machine.h"
#include "render/console_font.h"
#include "render/vga_palette.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace render {

struct RasterOptions {
    bool cursor = true;  // an underline in the cell's foreground where the cursor is
    AttributeBit7 bit7 = AttributeBit7::blink;
    int scale = 1;       // each pixel as scale x scale
};

inline constexpr int largest_scale = 16;

// One palette index (0 to 15, vga_palette) a pixel, row by row.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The screen cannot be drawn: the font lacks a glyph it shows, or the scale is
// out of range.
struct RasterError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The cell's width for a font: one column more than its glyphs.
inline int cell_width(const ConsoleFont& font) { return font.width() + 1; }

// The scan lines of the cell the cursor underlines: the two above the last,
// as the BIOS sets the cursor up for the colour text mode (13 and 14 of 16).
constexpr int cursor_first_line(int cell_height) { return cell_height > 3 ? cell_height - 3 : 0; }
constexpr int cursor_last_line(int cell_height) { return cell_height > 2 ? cell_height - 2 : 0; }

// Whether the byte's glyph carries its last column into the cell's extra one.
constexpr bool extends_into_ninth_column(uint8_t byte) { return byte >= 0xC0 && byte <= 0xDF; }

// The cell's pixel at x, y of its own (x up to the extra column): foreground
// or not. The font must have the character's glyph.
inline bool cell_pixel(const ConsoleFont& font, uint8_t character, int x, int y) {
    if (x < font.width()) return font.pixel(character, x, y);
    return extends_into_ninth_column(character) && font.pixel(character, font.width() - 1, y);
}

// Throws RasterError naming the bytes on the screen whose glyph the font lacks.
void require_glyphs(const pc::ScreenSnapshot& screen, const ConsoleFont& font);

IndexedImage rasterise(const pc::ScreenSnapshot& screen, const ConsoleFont& font, const RasterOptions& options);

}  // namespace render
