// SPDX-License-Identifier: MIT
// The project's own README.md converted and built as its author would: the
// program shows the framed title and the contents, F1 reaches the first
// section and the table is drawn with its frame, on both builds alike.
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>

namespace viewer_test {
namespace {

constexpr char frame_top_left = '\xC9';     // ╔
constexpr char frame_bottom_left = '\xC8';  // ╚
constexpr char table_top_left = '\xDA';     // ┌
constexpr char column_bar = '\xB3';         // │
constexpr char top_joint = '\xC2';          // ┬
constexpr std::string_view section_lead = "\xCD\xCD\xB5 ";  // ══╡
constexpr uint8_t blue_frame = 0x1E, blue_lines = 0x13, blue_header = 0x1F;
constexpr int page_count_limit = 20;

// The text of the README's first heading of the given level ("# ", "## ").
std::string first_heading(std::string_view marker) {
    std::ifstream in(PROJECT_README);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(marker)) return line.substr(marker.size());
    }
    return {};
}

std::string spaced_capitals(const std::string& word) {
    std::string spaced;
    for (const char letter : word) {
        if (!spaced.empty()) spaced += "  ";
        spaced += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return spaced;
}

std::optional<int> row_starting(const pc::ScreenSnapshot& screen, std::string_view start) {
    for (int row = 1; row <= 23; ++row) {
        if (row_text(screen, row).starts_with(start)) return row;
    }
    return std::nullopt;
}

class ReadmeProgram : public testing::Test {
protected:
    void SetUp() override {
        const auto converted = test_support::run_selfdoc(
            {"convert", "--transliterate", "-Wno-transliterated", PROJECT_README, "-o", (folder.path() / "README.TXT").string()}, folder.path());
        ASSERT_EQ(converted.status, 0) << converted.err;
        EXPECT_EQ(converted.err, "");
        const auto built = test_support::run_selfdoc(
            {"build", "--transliterate", "-Wno-transliterated", PROJECT_README, "-o", (folder.path() / "README.EXE").string()}, folder.path());
        ASSERT_EQ(built.status, 0) << built.err;
        const auto text = host::read_whole_file(folder.path() / "README.TXT");
        document.assign(text.begin(), text.end());
        program = host::read_whole_file(folder.path() / "README.EXE");
    }

    test_support::TemporaryFolder folder;
    std::string document;
    std::vector<uint8_t> program;
};

TEST_F(ReadmeProgram, IsTheConvertedTextBuiltAndCheckFindsNothing) {
    EXPECT_EQ(program, image::make_exe(viewer_area::bytes(), image::prepare_text(stored_text(document))));
    const auto check = test_support::run_selfdoc({"check", (folder.path() / "README.TXT").string()}, folder.path());
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "0 warnings, 0 errors\n");
    EXPECT_EQ(check.err.find("warning"), std::string::npos) << check.err;
}

// The README shows its own first screen; it must be the one its text gives,
// made by the command that the message below gives.
TEST_F(ReadmeProgram, ItsPictureIsItsFirstScreen) {
    const auto picture = folder.path() / "screen.png";
    const auto shot = test_support::run_selfdoc(
        {"shot", "--transliterate", "-Wno-transliterated", PROJECT_README, "--no-cursor", "-o", picture.string()},
        folder.path());
    ASSERT_EQ(shot.status, 0) << shot.err;
    EXPECT_EQ(shot.err, "");
    EXPECT_TRUE(host::read_whole_file(picture) == host::read_whole_file(README_PICTURE))
        << "the README's first screen has changed: make its picture again with\n"
           "  build/cli/selfdoc shot --transliterate -Wno-transliterated README.md --no-cursor -o documents/readme-screen.png";
}

TEST_F(ReadmeProgram, OpensWithTheTitleAndTheContents) {
    const pc::ScreenSnapshot screen = run_viewer(document, Script{}).last();
    EXPECT_EQ(row_text(screen, 1).substr(0, 3), std::string("  ") + frame_top_left);
    EXPECT_EQ(attribute_at(screen, 1, 2), blue_frame);
    EXPECT_NE(row_text(screen, 2).find(spaced_capitals(first_heading("# "))), std::string::npos) << row_text(screen, 2);
    EXPECT_EQ(row_text(screen, 3).substr(0, 3), std::string("  ") + frame_bottom_left);
    EXPECT_TRUE(row_starting(screen, "  F1    " + first_heading("## ")));
}

TEST_F(ReadmeProgram, F1JumpsToTheFirstSection) {
    const pc::ScreenSnapshot screen = run_viewer(document, Script{keys::f(1)}).last();
    EXPECT_EQ(trimmed(row_text(screen, 1)).substr(0, section_lead.size() + first_heading("## ").size()),
              std::string(section_lead) + first_heading("## "));
}

TEST_F(ReadmeProgram, DrawsItsTableWithAFrame) {
    Script keys;
    for (int page = 0; page < page_count_limit; ++page, keys << keys::page_down) {
        const pc::ScreenSnapshot screen = run_viewer(document, keys).last();
        const auto top = row_starting(screen, std::string("  ") + table_top_left);
        if (!top || *top == 23) continue;
        const std::string header = row_text(screen, *top + 1);
        ASSERT_EQ(header.substr(0, 4), std::string("  ") + column_bar + ' ') << header;
        EXPECT_EQ(attribute_at(screen, *top + 1, 2), blue_lines);
        EXPECT_EQ(attribute_at(screen, *top + 1, 4), blue_header);
        // A joint in the frame above each bar between two columns.
        const std::string frame = row_text(screen, *top);
        EXPECT_EQ(std::count(frame.begin(), frame.end(), top_joint), std::count(header.begin(), header.end(), column_bar) - 2)
            << frame;
        return;
    }
    ADD_FAILURE() << "no table in the first " << page_count_limit << " pages";
}

}  // namespace
}  // namespace viewer_test
