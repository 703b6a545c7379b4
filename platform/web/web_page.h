// One self-contained HTML page that runs a document's program in the
// browser: the viewer module, the document block, the font, the palette, the
// key table and the page's script, all inlined, so that it works from a file
// as well as from any server, with no network.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace web {

// The character generator as the page draws with it. Glyph rows top to
// bottom, each (width + 7) / 8 bytes with the leftmost pixel in the top bit;
// cells are one column wider, the extra column repeating the glyph's last
// one where ninth_column says so and background elsewhere.
struct PageFont {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> glyphs;  // 256 glyphs in byte order
    std::array<bool, 256> ninth_column{};
    int cursor_first_line = 0;  // the scan lines the cursor underlines
    int cursor_last_line = 0;
};

struct PageContents {
    std::string title;
    std::span<const uint8_t> block;  // the document block as the image builder makes it
    const PageFont& font;
};

std::string page_html(const PageContents& contents);

}  // namespace web
