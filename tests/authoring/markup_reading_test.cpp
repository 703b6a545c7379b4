// SPDX-License-Identifier: MIT
// The lint's model of how the viewer reads markup, held to the viewer's own
// screens on both builds: every row, at every sideways step, in the colours the
// model carries from row to row and from one drawing to the next.
#include "authoring/markup_reading.h"
#include "display/page_display.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewer_test::attribute_at;
using viewer_test::keys::right;

using screen::text_rows;

// Lines that hold every form and every place a sideways skip can end: in a
// code, between "~#" and its name, past a line's end, after 80 shown characters.
const std::vector<std::string> lines = {
    "~1FTitle~07, a ~~ and an anchor~#2. ~7 lost, ~G0 kept, ~ alone",
    std::string(18, 'a') + "~1Ecut~07 " + std::string(17, 'b') + "~#3" + std::string(20, 'c') + "~4Fend",
    "short",
    std::string(85, 'd') + "~2Eread only further right" + std::string(10, 'e') + "~",
    "~#",
    "x~~~~~0C" + std::string(50, 'f') + "~5",
    "~7",
    "",
    std::string(38, 'g') + "~~07" + std::string(30, 'h') + "~70~#9tail",
};

std::string document() {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::span<const uint8_t> line_bytes(const std::string& line) {
    return {reinterpret_cast<const uint8_t*>(line.data()), line.size()};
}

TEST(MarkupReading, DrawsEveryRowAsTheViewerDoesAtEverySidewaysStep) {
    constexpr int steps = 5;
    const viewer_test::Outcome outcome = viewer_test::run_viewer(document(), viewer_test::Script{right}.repeated(steps));
    ASSERT_EQ(outcome.screens.size(), static_cast<std::size_t>(steps + 1));

    uint8_t attribute = 0x1F;  // the text's leading code, set before the first clear
    for (int step = 0; step <= steps; ++step) {
        const std::size_t offset = static_cast<std::size_t>(step) * authoring::viewer_rules::sideways_step;
        const auto& screen = outcome.screens[static_cast<std::size_t>(step)];
        const uint8_t fill = attribute;  // the window is cleared in what the last drawing left
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const int row = static_cast<int>(index) + 1;
            const authoring::DrawnRow drawn = authoring::draw_row(line_bytes(lines[index]), attribute, offset);
            for (int column = 0; column < 80; ++column) {
                const bool shown = static_cast<std::size_t>(column) < drawn.cells.size();
                const char character =
                    shown ? static_cast<char>(drawn.cells[static_cast<std::size_t>(column)].character) : ' ';
                const uint8_t cell_attribute = shown ? drawn.cells[static_cast<std::size_t>(column)].attribute : fill;
                SCOPED_TRACE("offset " + std::to_string(offset) + ", row " + std::to_string(row) + ", column " +
                             std::to_string(column));
                EXPECT_EQ(viewer_test::row_text(screen, row)[static_cast<std::size_t>(column)], character);
                EXPECT_EQ(attribute_at(screen, row, column), cell_attribute);
            }
            attribute = drawn.attribute_after;
        }
        for (int row = static_cast<int>(lines.size()) + 1; row <= text_rows; ++row)
            EXPECT_EQ(attribute_at(screen, row, 0), fill) << "offset " << offset << ", row " << row;
    }
}

}  // namespace
