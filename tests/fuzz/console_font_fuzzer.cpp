// SPDX-License-Identifier: MIT
// Console fonts on any bytes: a font is refused with a FontError, or gives
// glyphs of a size the pictures can draw, every pixel of which can be read.
#include "render/console_font.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <span>

namespace {

using fuzz::require;

constexpr int largest_side = 64;
constexpr int glyph_count = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        const render::ConsoleFont font = render::parse_console_font(std::span<const uint8_t>(data, size));
        require(font.width() >= 1 && font.width() <= largest_side && font.height() >= 1 && font.height() <= largest_side,
                "a font's glyphs are 1 to 64 pixels a side");
        // Every pixel of every glyph is read: a bitmap shorter than the font's size is read past.
        int glyphs = 0;
        int pixels_set = 0;
        for (int byte = 0; byte < glyph_count; ++byte) {
            if (!font.has_glyph(static_cast<uint8_t>(byte))) continue;
            ++glyphs;
            for (int y = 0; y < font.height(); ++y)
                for (int x = 0; x < font.width(); ++x) pixels_set += font.pixel(static_cast<uint8_t>(byte), x, y);
        }
        require(pixels_set <= glyphs * font.width() * font.height(), "a glyph sets no more pixels than it has");
    } catch (const render::FontError&) {
    }
    return 0;
}
