// SPDX-License-Identifier: MIT
// A document's text split into volumes between its lines: every line in one
// volume, in order; each volume within the room and naming the next; and a
// volume shows its lines as the whole document does, in the colours in force
// where it starts, on both builds.
#include "authoring/text_volumes.h"
#include "display/page_display.h"
#include "image/image_builder.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewer_test::attribute_at;
using viewer_test::row_text;

constexpr std::size_t room = 500;
using screen::text_rows;

std::string volume_name(std::size_t number, std::size_t) { return "V" + std::to_string(number) + ".EXE"; }

// Colours left open across many lines, in a window of its own colour.
std::string document(bool leading_code) {
    std::string text = leading_code ? "~1FThe window's colour\n" : "Plain grey\n";
    for (int line = 2; line <= 120; ++line) {
        if (line % 13 == 0) text += "~1Eyellow from here on, ";
        if (line % 17 == 0) text += "~4Fwhite on red from here on, ";
        text += "line " + std::to_string(line) + "\n";
    }
    return text;
}

std::vector<std::string> lines_of(std::span<const uint8_t> text) {
    std::vector<std::string> lines;
    const std::string all(text.begin(), text.end());
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find("\r\n", start);
        lines.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class TextVolumes : public testing::TestWithParam<bool> {};

TEST_P(TextVolumes, HoldEveryLineOnceWithinTheRoomAndNameTheNext) {
    const std::vector<uint8_t> text = image::prepare_text(viewer_test::stored_text(document(GetParam())));
    const auto volumes = authoring::text_volumes(text, {room, volume_name});
    ASSERT_GE(volumes.size(), 3u);
    std::vector<std::string> kept;
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        const authoring::TextVolume& volume = volumes[index];
        EXPECT_LE(authoring::room_taken(volume.text), room);
        const std::vector<std::string> lines = lines_of(volume.text);
        for (int line = 0; line < volume.lines_of_text; ++line)
            kept.push_back(lines[static_cast<std::size_t>(line)].substr(line == 0 ? volume.lead : 0));
        const bool last = index + 1 == volumes.size();
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(volume.lines_of_text) + (last ? 0 : 2));
        if (!last) {
            EXPECT_EQ(lines.back(), "Continued in " + volume_name(index + 2, volumes.size()) + ".");
        }
    }
    EXPECT_EQ(kept, lines_of(text));
}

TEST_P(TextVolumes, ShowTheirLinesAsTheWholeDocumentDoes) {
    const std::string whole = document(GetParam());
    const std::vector<uint8_t> text = image::prepare_text(viewer_test::stored_text(whole));
    const auto volumes = authoring::text_volumes(text, {room, volume_name});
    const int line_count = static_cast<int>(lines_of(text).size());
    for (const authoring::TextVolume& volume : volumes) {
        const std::string own(volume.text.begin(), volume.text.end());
        const pc::ScreenSnapshot alone = viewer_test::run_viewer(own, {}).last();
        // The whole scrolled down to the volume's first line, or as far as it goes.
        const int scrolled = std::min(volume.first_line - 1, line_count - text_rows);
        const pc::ScreenSnapshot there =
            viewer_test::run_viewer(whole, viewer_test::Script{viewer_test::keys::down}.repeated(scrolled)).last();
        const int shift = volume.first_line - 1 - scrolled;
        for (int row = 1; row <= std::min(text_rows - shift, volume.lines_of_text); ++row) {
            SCOPED_TRACE("line " + std::to_string(volume.first_line + row - 1));
            ASSERT_EQ(row_text(alone, row), row_text(there, row + shift));
            for (int column = 0; column < 80; ++column) {
                if (row_text(alone, row)[static_cast<std::size_t>(column)] == ' ') continue;
                EXPECT_EQ(attribute_at(alone, row, column), attribute_at(there, row + shift, column)) << "column " << column;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutALeadingCode, TextVolumes, testing::Bool());

}  // namespace
