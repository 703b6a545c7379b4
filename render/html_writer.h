// SPDX-License-Identifier: MIT
// A text screen as a small HTML page: each cell a box of the cell's size at
// its place, its background filling the box and its glyph drawn in the
// console font, which the page carries as a web font (the glyphs the screen
// shows). The glyphs are text: a reader selects, copies and finds them.
#pragma once

#include "platform/pc/pc_machine.h"
#include "render/console_font.h"
#include "render/vga_palette.h"

#include <string>
#include <string_view>

namespace render {

struct HtmlOptions {
    std::string_view title;
    bool cursor = true;  // the cursor's underline in its cell
    AttributeBit7 bit7 = AttributeBit7::blink;
};

// Throws RasterError when the font lacks a glyph the screen shows.
std::string screen_html(const pc::ScreenSnapshot& screen, const ConsoleFont& font, const HtmlOptions& options);

}  // namespace render
