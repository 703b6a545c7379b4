// SPDX-License-Identifier: MIT
// Screens made for the picture tests, and the default font they are drawn in.
#pragma once

#include "platform/pc/pc_machine.h"
#include "render/console_font.h"

namespace render_test {

inline pc::ScreenSnapshot blank_screen() { return {}; }

inline void put(pc::ScreenSnapshot& screen, int row, int column, uint8_t character, uint8_t attribute) {
    screen.cells[row * pc::screen_columns + column] = {character, attribute};
}

// Every byte and every attribute, mixed over the 2000 cells: cell i holds byte
// i % 256, in another attribute on each of its turns; the first 256 cells
// alone hold every attribute.
inline pc::ScreenSnapshot every_glyph_screen() {
    pc::ScreenSnapshot screen;
    for (int i = 0; i < pc::screen_rows * pc::screen_columns; ++i) {
        screen.cells[i] = {static_cast<uint8_t>(i % 256), static_cast<uint8_t>((i * 37 + i / 256 * 97) % 256)};
    }
    screen.cursor = {12, 40};
    return screen;
}

inline const render::ConsoleFont& default_font() {
    static const render::ConsoleFont font = render::read_console_font(render::default_font_file());
    return font;
}

}  // namespace render_test
