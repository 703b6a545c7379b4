// SPDX-License-Identifier: MIT
// The command loop: keys told apart by scan code alone, keys without a command
// dropped, F1 to F10 and their anchor digits, and quit.
#include "tests/support/documents.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <string>

namespace viewer_test {
namespace {

TEST(CommandLoop, KeysWithoutACommandChangeNothing) {
    const std::string document = numbered_lines(40);
    const Key dropped[] = {keys::enter, keys::space, keys::tab, keys::ins, keys::del, keys::typed('x'),
                           keys::typed('q'), keys::backspace, {0x4C, '5'}};
    for (const Key key : dropped) {
        const Outcome outcome = run_viewer(document, Script{key});
        ASSERT_EQ(outcome.screens.size(), 2u);
        EXPECT_EQ(outcome.screens[0], outcome.screens[1]) << "scan code " << int(key.scan);
        EXPECT_FALSE(outcome.quit);
    }
}

TEST(CommandLoop, ShiftCtrlAndAltWithFunctionKeysStartNothing) {
    const std::string document = "~#1one\n" + numbered_lines(40) + "~#1two\n";
    for (uint8_t scan = 0x54; scan <= 0x71; ++scan) {
        const Outcome outcome = run_viewer(document, Script{Key{scan, 0}});
        EXPECT_EQ(outcome.screens[0], outcome.screens[1]) << "scan code " << int(scan);
    }
}

TEST(CommandLoop, OnlyTheScanCodeCounts) {
    // t, T, Ctrl+T and Alt+T all open the print prompt.
    for (const Key key : {Key{0x14, 't'}, Key{0x14, 'T'}, Key{0x14, 0x14}, Key{0x14, 0}}) {
        const auto& screen = run_viewer("text\n", Script{key}).last();
        EXPECT_EQ(row_text(screen, 2).substr(0, 10), "  If you w") << int(key.character);
    }
    // The keypad with Num Lock on still pages and moves.
    const std::string document = numbered_lines(100);
    EXPECT_EQ(row_digits(run_viewer(document, Script{Key{0x51, '3'}}).last()), "0023");
    EXPECT_EQ(row_digits(run_viewer(document, Script{Key{0x51, '3'}, Key{0x48, '8'}}).last()), "0022");
    EXPECT_EQ(row_digits(run_viewer(document, Script{Key{0x4F, '1'}}).last()), "0078");
}

TEST(CommandLoop, FunctionKeysHandTheirDigitToTheAnchorJump) {
    // Anchors 1 to 9 and 0 at the starts of lines 10, 20, ... 100.
    std::string document;
    const char names[] = "1234567890";
    for (int line = 0; line < 120; ++line) {
        if (line % 10 == 0 && line > 0 && line <= 100) document += std::string("~#") + names[line / 10 - 1];
        document += "line\n";
    }
    for (int key = 1; key <= 10; ++key) {
        const auto& screen = run_viewer(document, Script{keys::f(key)}).last();
        const std::string line = std::to_string(key * 10 + 1);
        EXPECT_EQ(row_digits(screen), std::string(4 - line.size(), '0') + line) << "F" << key;
    }
}

TEST(CommandLoop, EscQuitsWithTheLastPageAboveABlankRow) {
    const std::string document = "~1Fcoloured\n" + numbered_lines(30);
    const Outcome outcome = run_viewer(document, Script{keys::page_down, keys::esc, keys::page_down});
    EXPECT_TRUE(outcome.quit);
    ASSERT_EQ(outcome.screens.size(), 3u) << "the key after Esc was never read";
    const auto& before = outcome.screens[1];
    const auto& after = outcome.last();
    for (int row = 0; row <= 23; ++row) EXPECT_EQ(row_text(after, row), row_text(before, row)) << row;
    for (int column = 0; column < 80; ++column) {
        EXPECT_EQ(row_text(after, 24)[column], ' ');
        EXPECT_EQ(attribute_at(after, 24, column), 0x07);
    }
    EXPECT_EQ(after.cursor, (pc::Cursor{23, 0}));
}

}  // namespace
}  // namespace viewer_test
