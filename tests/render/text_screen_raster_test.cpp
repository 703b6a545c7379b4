// SPDX-License-Identifier: MIT
#include "render/text_screen_raster.h"

#include "tests/render/screens.h"
#include "tests/support/png_pixels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using render::AttributeBit7;
using render::RasterOptions;
using render_test::default_font;
using render_test::every_glyph_screen;
using render_test::put;

constexpr int cell_w = 9;
constexpr int cell_h = 16;

TEST(TextScreenRaster, EveryCellShowsItsGlyphInItsTwoColours) {
    const pc::ScreenSnapshot screen = every_glyph_screen();
    for (const RasterOptions options : {RasterOptions{}, RasterOptions{.cursor = false},
                                        RasterOptions{.bit7 = AttributeBit7::bright_background},
                                        RasterOptions{.scale = 2}}) {
        const render::IndexedImage image = render::rasterise(screen, default_font(), options);
        EXPECT_EQ(test_support::picture_faults(test_support::in_colours(image), screen, default_font(), options), "")
            << "cursor " << options.cursor << ", bright backgrounds "
            << (options.bit7 == AttributeBit7::bright_background) << ", scale " << options.scale;
    }
}

// The extra column, seen on a glyph that fills its cell's left and right
// edges on every row, and on one that touches the right edge on some.
TEST(TextScreenRaster, OnlyTheLineDrawingBytesReachIntoTheNinthColumn) {
    pc::ScreenSnapshot screen;
    for (int byte = 0; byte < 256; ++byte) put(screen, byte / 80, byte % 80, static_cast<uint8_t>(byte), 0x1E);
    screen.cursor = {24, 0};
    const render::IndexedImage image = render::rasterise(screen, default_font(), {});
    for (int byte = 0; byte < 256; ++byte) {
        const int left = byte % 80 * cell_w;
        const int top = byte / 80 * cell_h;
        int reaching = 0;
        for (int y = 0; y < cell_h; ++y) {
            const uint8_t ninth = image.at(left + 8, top + y);
            const uint8_t eighth = image.at(left + 7, top + y);
            if (byte >= 0xC0 && byte <= 0xDF) EXPECT_EQ(ninth, eighth) << "byte " << byte << " row " << y;
            else EXPECT_EQ(ninth, 0x1) << "byte " << byte << " row " << y;
            reaching += ninth == 0xE;
        }
        if (byte == 0xC4) {
            EXPECT_EQ(reaching, 1);  // ─ joins its neighbour on one row
        } else if (byte == 0xDB) {
            EXPECT_EQ(reaching, cell_h);
        } else if (byte == 0xB3) {
            EXPECT_EQ(reaching, 0);  // │ stands in the middle
        }
    }
}

struct Bit7Case {
    uint8_t attribute;
    AttributeBit7 bit7;
    uint8_t foreground;
    uint8_t background;
};

TEST(TextScreenRaster, Bit7BlinksOverDarkBackgroundsOrBrightensThem) {
    constexpr Bit7Case cases[] = {
        {0x8E, AttributeBit7::blink, 0xE, 0x0},
        {0x8E, AttributeBit7::bright_background, 0xE, 0x8},
        {0xF1, AttributeBit7::blink, 0x1, 0x7},
        {0xF1, AttributeBit7::bright_background, 0x1, 0xF},
        {0x71, AttributeBit7::blink, 0x1, 0x7},
        {0x71, AttributeBit7::bright_background, 0x1, 0x7},
    };
    for (const Bit7Case& c : cases) {
        pc::ScreenSnapshot screen;
        put(screen, 0, 0, 0xDC, c.attribute);  // ▄: the top half background, the bottom half foreground
        screen.cursor = {24, 79};
        const render::IndexedImage image = render::rasterise(screen, default_font(), {.bit7 = c.bit7});
        EXPECT_EQ(image.at(3, 0), c.background) << std::hex << int(c.attribute);
        EXPECT_EQ(image.at(3, 15), c.foreground) << std::hex << int(c.attribute);
    }
}

TEST(TextScreenRaster, TheCursorUnderlinesItsCellInTheForegroundOrNowhere) {
    pc::ScreenSnapshot screen;
    put(screen, 3, 5, ' ', 0x4E);
    const auto underlined_lines = [&](const render::IndexedImage& image, int row, int column) {
        std::string lines;
        for (int y = 0; y < cell_h; ++y) {
            int lit = 0;
            for (int x = 0; x < cell_w; ++x) lit += image.at(column * cell_w + x, row * cell_h + y) != image.at(column * cell_w, row * cell_h);
            lines += lit == 0 ? '.' : lit == cell_w ? '#' : '?';
        }
        return lines;
    };
    screen.cursor = {3, 5};
    const render::IndexedImage image = render::rasterise(screen, default_font(), {});
    EXPECT_EQ(image.at(5 * cell_w, 3 * cell_h + 13), 0xE);
    EXPECT_EQ(underlined_lines(image, 3, 5), ".............##.");
    EXPECT_EQ(underlined_lines(render::rasterise(screen, default_font(), {.cursor = false}), 3, 5), "................");

    // Off the screen, as the viewer may leave it, the cursor shows nowhere.
    screen.cursor = {25, 0};
    const render::IndexedImage off = render::rasterise(screen, default_font(), {});
    EXPECT_EQ(off.pixels, render::rasterise(screen, default_font(), {.cursor = false}).pixels);
}

TEST(TextScreenRaster, AScaledPictureRepeatsEveryPixel) {
    const pc::ScreenSnapshot screen = every_glyph_screen();
    const render::IndexedImage one = render::rasterise(screen, default_font(), {});
    const render::IndexedImage three = render::rasterise(screen, default_font(), {.scale = 3});
    ASSERT_EQ(one.width, 720);
    ASSERT_EQ(one.height, 400);
    ASSERT_EQ(three.width, 2160);
    ASSERT_EQ(three.height, 1200);
    for (int y = 0; y < three.height; ++y) {
        for (int x = 0; x < three.width; ++x) {
            if (three.at(x, y) != one.at(x / 3, y / 3)) {
                ADD_FAILURE() << "pixel " << x << "," << y;
                return;
            }
        }
    }
}

TEST(TextScreenRaster, AScaleOutOfRangeIsRefused) {
    for (const int scale : {0, -1, 17}) {
        EXPECT_THROW(render::rasterise({}, default_font(), {.scale = scale}), render::RasterError) << scale;
    }
}

TEST(TextScreenRaster, AGlyphTheFontLacksIsNamedOnlyWhenTheScreenShowsIt) {
    std::array<std::optional<std::vector<uint8_t>>, 256> glyphs;
    for (int byte = 0; byte < 0x80; ++byte) glyphs[byte] = std::vector<uint8_t>(16, 0);
    const render::ConsoleFont ascii(8, 16, glyphs);
    pc::ScreenSnapshot screen;
    EXPECT_NO_THROW(render::rasterise(screen, ascii, {}));
    put(screen, 0, 0, 0xB3, 0x07);
    put(screen, 0, 1, 0xB4, 0x07);
    put(screen, 9, 9, 0xFF, 0x07);
    try {
        render::rasterise(screen, ascii, {});
        ADD_FAILURE() << "drawn without glyphs";
    } catch (const render::RasterError& error) {
        EXPECT_STREQ(error.what(), "the font has no glyph for 0xB3-0xB4, 0xFF, shown on the screen");
    }
}

TEST(TextScreenRaster, AWiderFontMakesWiderCells) {
    std::array<std::optional<std::vector<uint8_t>>, 256> glyphs;
    for (auto& glyph : glyphs) glyph = std::vector<uint8_t>(2 * 20, 0xFF);  // 12 pixels a row, all set
    const render::ConsoleFont wide(12, 20, glyphs);
    pc::ScreenSnapshot screen;
    put(screen, 0, 0, 0xC4, 0x07);
    const render::IndexedImage image = render::rasterise(screen, wide, {.cursor = false});
    EXPECT_EQ(image.width, 80 * 13);
    EXPECT_EQ(image.height, 25 * 20);
    EXPECT_EQ(image.at(12, 0), 0x7);       // 0xC4 carries its 12th column into the 13th
    EXPECT_EQ(image.at(13 + 12, 0), 0x0);  // a space does not
}

}  // namespace
