// SPDX-License-Identifier: MIT
#include "tests/support/screen_text.h"

namespace test_support {

std::string row_text(const pc::ScreenSnapshot& screen, int row) {
    std::string text;
    for (int column = 0; column < pc::screen_columns; ++column) {
        text += static_cast<char>(screen.cells[row * pc::screen_columns + column].character);
    }
    return text;
}

uint8_t attribute_at(const pc::ScreenSnapshot& screen, int row, int column) {
    return screen.cells[row * pc::screen_columns + column].attribute;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace test_support
