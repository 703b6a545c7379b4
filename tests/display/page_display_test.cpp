// SPDX-License-Identifier: MIT
// The banner, the text window and the status row as the viewer draws them.
#include "tests/support/documents.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

namespace viewer_test {
namespace {

const std::string status_at_start =
    "Esc=Quit,T=Print,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,Row=0001,Col=001 ";

TEST(Frame, BannerHasBlankEdgesAndTheNoticeBetween) {
    const auto& screen = run_viewer("text\n", {}).last();
    const std::string banner = row_text(screen, 0);
    for (const int column : {0, 1, 2, 77, 78, 79}) EXPECT_EQ(banner[column], '\0') << column;
    for (int column = 3; column <= 76; ++column) EXPECT_NE(banner[column], '\0') << column;
    for (int column = 0; column < 80; ++column) EXPECT_EQ(attribute_at(screen, 0, column), 0x0F);
}

TEST(Frame, StatusRowAtStartAndTheCursorAtItsEnd) {
    const auto& screen = run_viewer("text\n", {}).last();
    EXPECT_EQ(row_text(screen, 24), status_at_start);
    for (int column = 0; column < 80; ++column) EXPECT_EQ(attribute_at(screen, 24, column), 0x0F);
    EXPECT_EQ(screen.cursor, (pc::Cursor{24, 79}));
}

TEST(Frame, StatusDigitsFollowTheView) {
    const std::string document = numbered_lines(310);
    struct Case {
        Script keys;
        const char* digits;  // columns 63 to 78
    };
    const Case cases[] = {
        {Script{keys::end}, "Row=0288,Col=001"},
        {Script{keys::page_down}, "Row=0023,Col=001"},
        {Script{keys::right}.repeated(50), "Row=0001,Col=001"},  // offset 1000 shows its last three digits
        {Script{keys::right}.repeated(51), "Row=0001,Col=021"},  // and 1020 drops its thousands
        {Script{keys::right}.repeated(2), "Row=0001,Col=041"},
    };
    for (const Case& c : cases) {
        const auto& screen = run_viewer(document, c.keys).last();
        EXPECT_EQ(row_text(screen, 24).substr(63, 16), c.digits);
    }
}

TEST(TextWindow, RowsBelowTheLastLineStayBlankAndLineNMinusOneIsNeverDrawn) {
    const auto& screen = run_viewer("~2Fone\ntwo\nthree\n", {}).last();
    EXPECT_EQ(trimmed(row_text(screen, 3)), "three");
    for (int row = 4; row <= 23; ++row) {
        EXPECT_EQ(trimmed(row_text(screen, row)), "") << row;
        EXPECT_EQ(attribute_at(screen, row, 0), 0x2F) << "blank in the fill attribute";
    }
}

TEST(TextWindow, AnEmptyFirstLineAndAOneLetterText) {
    EXPECT_EQ(trimmed(row_text(run_viewer("\nsecond\n", {}).last(), 2)), "second");
    const auto& one = run_viewer("x", {}).last();
    EXPECT_EQ(trimmed(row_text(one, 1)), "x");
    EXPECT_EQ(trimmed(row_text(one, 2)), "");
}

TEST(TextWindow, EightyCellsAtMostAndNothingReadAfterThem) {
    const std::string eighty(80, 'a');
    const auto& screen = run_viewer(eighty + "bb~4Ecc\nnext\n", {}).last();
    EXPECT_EQ(row_text(screen, 1), eighty);
    EXPECT_EQ(attribute_at(screen, 2, 0), 0x07) << "the code after the 80th cell was read";
}

TEST(TextWindow, CodesTakeNoColumns) {
    // 82 bytes with two colour codes: all 76 characters show.
    const std::string line = std::string(38, 'a') + "~1F" + std::string(38, 'b') + "~07";
    const auto& screen = run_viewer(line + "\n", {}).last();
    EXPECT_EQ(trimmed(row_text(screen, 1)), std::string(38, 'a') + std::string(38, 'b'));
    EXPECT_EQ(attribute_at(screen, 1, 38), 0x1F);
}

TEST(TextWindow, TheColumnOffsetSkipsRawBytes) {
    // F1 puts the view at the anchor's tilde, 2 bytes into line 0, so every
    // line is drawn from its third byte.
    const std::string document =
        "xx~#1anchor\n"
        "~1Fhello\n"   // the skip eats "~1": the rest is text
        "a~1Fb\n"      // "1Fb" shows as text
        "a~#5z\n"      // the anchor's name shows
        "ab\n"         // no more than the offset: blank
        "~4Eabcd\n"    // the codes in the skipped bytes take no effect:
        "~2Ftail\n";   // the page keeps 0x2F, which the first drawing left
    const auto& screen = run_viewer(document, Script{keys::f(1)}).last();
    EXPECT_EQ(row_text(screen, 24).substr(63, 16), "Row=0001,Col=003");
    EXPECT_EQ(trimmed(row_text(screen, 2)), "Fhello");
    EXPECT_EQ(trimmed(row_text(screen, 3)), "1Fb");
    EXPECT_EQ(trimmed(row_text(screen, 4)), "#5z");
    EXPECT_EQ(trimmed(row_text(screen, 5)), "");
    EXPECT_EQ(trimmed(row_text(screen, 6)), "Eabcd");
    EXPECT_EQ(trimmed(row_text(screen, 7)), "Ftail");
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(attribute_at(screen, row, 0), 0x2F) << row;
}

TEST(TextWindow, AnOffsetPastEveryLineLeavesTheWindowBlank) {
    const auto& screen = run_viewer("short\nlines\n", Script{keys::right}).last();
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(trimmed(row_text(screen, row)), "") << row;
}

}  // namespace
}  // namespace viewer_test
