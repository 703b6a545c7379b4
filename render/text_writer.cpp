// SPDX-License-Identifier: MIT
#include "render/text_writer.h"

#include "text/cp437.h"
#include "text/utf8.h"

namespace render {

std::string screen_text(const pc::ScreenSnapshot& screen) {
    std::string text;
    for (int row = 0; row < pc::screen_rows; ++row) {
        std::string line;
        for (int column = 0; column < pc::screen_columns; ++column) {
            text::append_utf8(line, text::cp437_glyph(screen.cells[row * pc::screen_columns + column].character));
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace render
