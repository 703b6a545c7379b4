// SPDX-License-Identifier: MIT
#include "render/text_screen_raster.h"

#include <algorithm>
#include <string>

namespace render {
namespace {

bool cursor_in(const pc::ScreenSnapshot& screen, int row, int column) {
    return screen.cursor.row == row && screen.cursor.column == column;
}

}  // namespace

void require_glyphs(const pc::ScreenSnapshot& screen, const ConsoleFont& font) {
    std::array<bool, 256> shown{};
    for (const pc::Cell& cell : screen.cells) shown[cell.character] = true;
    std::vector<uint8_t> lacking;
    for (int byte = 0; byte < 256; ++byte) {
        if (shown[byte] && !font.has_glyph(static_cast<uint8_t>(byte))) lacking.push_back(static_cast<uint8_t>(byte));
    }
    if (!lacking.empty()) throw RasterError("the font has no glyph for " + byte_runs(lacking) + ", shown on the screen");
}

IndexedImage rasterise(const pc::ScreenSnapshot& screen, const ConsoleFont& font, const RasterOptions& options) {
    if (options.scale < 1 || options.scale > largest_scale)
        throw RasterError("a scale of " + std::to_string(options.scale) + ": it must be 1 to " +
                          std::to_string(largest_scale));
    require_glyphs(screen, font);
    const int cell_w = cell_width(font);
    const int cell_h = font.height();
    const int scale = options.scale;

    IndexedImage image;
    image.width = pc::screen_columns * cell_w * scale;
    image.height = pc::screen_rows * cell_h * scale;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int row = 0; row < pc::screen_rows; ++row) {
        for (int column = 0; column < pc::screen_columns; ++column) {
            const pc::Cell cell = screen.cells[row * pc::screen_columns + column];
            const CellColours colours = cell_colours(cell.attribute, options.bit7);
            const bool cursor = options.cursor && cursor_in(screen, row, column);
            for (int y = 0; y < cell_h; ++y) {
                const bool underline = cursor && y >= cursor_first_line(cell_h) && y <= cursor_last_line(cell_h);
                for (int x = 0; x < cell_w; ++x) {
                    const uint8_t colour =
                        underline || cell_pixel(font, cell.character, x, y) ? colours.foreground : colours.background;
                    const int left = (column * cell_w + x) * scale;
                    for (int line = 0; line < scale; ++line) {
                        const std::size_t start = static_cast<std::size_t>((row * cell_h + y) * scale + line) * image.width;
                        std::fill_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(start + left), scale, colour);
                    }
                }
            }
        }
    }
    return image;
}

}  // namespace render
