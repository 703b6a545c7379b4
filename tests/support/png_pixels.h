// SPDX-License-Identifier: MIT
// Screen pictures for tests: a PNG file decoded, and every pixel of a picture
// checked against the cells it shows.
#pragma once

#include "platform/pc/pc_machine.h"
#include "render/console_font.h"
#include "render/text_screen_raster.h"
#include "render/vga_palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test_support {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<render::Rgb> pixels;
    render::Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct DecodedPng {
    int bit_depth = 0;  // as the header stores them
    int colour_type = 0;
    RgbPicture picture;
};

// Throws std::runtime_error when libpng cannot read the file.
DecodedPng decode_png(std::span<const uint8_t> file);

// A rasterised screen in its palette's colours.
RgbPicture in_colours(const render::IndexedImage& image);

// Where a picture does not show the screen as a VGA would, one line a cell
// (at most a few): each pixel is checked against the font's bitmap in the
// cell's two colours, the extra column and the cursor's underline.
std::string picture_faults(const RgbPicture& picture, const pc::ScreenSnapshot& screen,
                           const render::ConsoleFont& font, const render::RasterOptions& options);

}  // namespace test_support
