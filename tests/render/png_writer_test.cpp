// SPDX-License-Identifier: MIT
#include "render/png_writer.h"

#include "tests/render/screens.h"
#include "tests/support/png_pixels.h"

#include <gtest/gtest.h>

namespace {

constexpr int palette_colour_type = 3;

TEST(PngWriter, AScreenIsA4BitColourMappedPictureOfItsPixels) {
    const render::IndexedImage image = render::rasterise(render_test::every_glyph_screen(), render_test::default_font(), {});
    const std::vector<uint8_t> file = render::png_file(image);
    const test_support::DecodedPng decoded = test_support::decode_png(file);
    EXPECT_EQ(decoded.bit_depth, 4);
    EXPECT_EQ(decoded.colour_type, palette_colour_type);
    EXPECT_EQ(decoded.picture.width, 720);
    EXPECT_EQ(decoded.picture.height, 400);
    EXPECT_TRUE(decoded.picture.pixels == test_support::in_colours(image).pixels);
}

// A plain text screen, as a document shows one, is a few kilobytes.
TEST(PngWriter, ATextScreenIsAFewKilobytes) {
    pc::ScreenSnapshot screen;
    const std::string_view line = "The quick brown fox jumps over the lazy dog, 0123456789 times.";
    for (int row = 1; row < 24; ++row) {
        for (std::size_t column = 0; column < line.size(); ++column) {
            render_test::put(screen, row, static_cast<int>(column), static_cast<uint8_t>(line[column]), 0x1F);
        }
    }
    const std::vector<uint8_t> file = render::png_file(render::rasterise(screen, render_test::default_font(), {}));
    EXPECT_LT(file.size(), 16 * 1024u);
}

}  // namespace
