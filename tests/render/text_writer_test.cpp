// SPDX-License-Identifier: MIT
#include "render/text_writer.h"

#include "tests/render/screens.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using render_test::put;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(TextWriter, TwentyFiveLinesOfTheGlyphsAsUtf8) {
    pc::ScreenSnapshot screen;
    const uint8_t row0[] = {0xC9, 0xCD, 0xBB, ' ', 'A', '~', 0x01, 0x7F, 0xE1, 0x00, 0xFF};
    for (std::size_t i = 0; i < sizeof row0; ++i) put(screen, 0, static_cast<int>(i), row0[i], 0x1F);
    put(screen, 24, 79, 'Z', 0x70);
    put(screen, 12, 3, 0x00, 0x07);  // a NUL alone is a blank, dropped at the line's end

    const std::string text = render::screen_text(screen);
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(lines[0], "╔═╗ A~☺⌂ß \u00A0");
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[24], std::string(79, ' ') + "Z");
}

}  // namespace
