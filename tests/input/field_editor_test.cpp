// SPDX-License-Identifier: MIT
// The prompt field editor, through the prompts that use it: the line number
// field (4 cells at row 24, column 19), the file name field (64 cells at row
// 5, column 9) and the search field (63 cells at row 24, column 15).
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

namespace viewer_test {
namespace {

const std::string two_lines = "some text\nmore text\n";

struct FieldOnScreen {
    int row;
    int column;
    int capacity;
};
constexpr FieldOnScreen line_number_field{24, 19, 4};
constexpr FieldOnScreen file_name_field{5, 9, 64};

std::string cells(const pc::ScreenSnapshot& screen, FieldOnScreen field) {
    return row_text(screen, field.row).substr(field.column, field.capacity);
}
int cursor_place(const pc::ScreenSnapshot& screen, FieldOnScreen field) {
    EXPECT_EQ(screen.cursor.row, field.row);
    return screen.cursor.column - field.column;
}
std::string padded(std::string text, int capacity) { return text + std::string(capacity - text.size(), ' '); }

const Key go_to_line = keys::typed('n');
const Key print_key = keys::typed('t');

TEST(FieldEditor, OverwriteAndInsertAtCapacity) {
    struct Case {
        const char* what;
        Script keys;  // after the N that opens the field
        const char* shown;
        int place;
    };
    const Case cases[] = {
        {"typing", Script() << "12", "12  ", 2},
        {"typing at capacity is refused", Script() << "12345", "1234", 4},
        {"overwrite", Script() << "1234" << keys::left << keys::left << "9", "1294", 3},
        {"insert pushes the last cell out", Script() << "1234" << keys::home << "1234" << keys::ins
                                                     << keys::left << keys::left << keys::left << keys::left << "9",
         "9123", 1},
        {"Right past the end makes spaces", Script{keys::right, keys::right} << "7", "  7 ", 3},
        {"Right at capacity does nothing", Script() << "1234" << keys::right, "1234", 4},
        {"Left trims one trailing space", Script() << "12" << keys::right << keys::left << keys::left, "12  ", 1},
        {"Backspace at capacity", Script() << "1234" << keys::backspace, "123 ", 3},
        {"Backspace at the start", Script{keys::backspace} << "5", "5   ", 1},
        {"Del at the end changes nothing", Script() << "1234" << keys::del, "1234", 4},
        {"Del in the middle", Script() << "1234" << keys::left << keys::left << keys::left << keys::del, "134 ", 1},
        {"Home empties the field", Script() << "123" << keys::home, "    ", 0},
        {"End empties the field", Script() << "123" << keys::end, "    ", 0},
        {"typing after Home is never hidden", Script() << "123" << keys::home << "4", "4   ", 1},
        {"keypad 4 moves left with Num Lock on", Script() << "12" << Key{0x4B, '4'} << "9", "19  ", 2},
        {"keypad 5 types its digit", Script{Key{0x4C, '5'}}, "5   ", 1},
        {"keys without a character are dropped", Script{keys::up, keys::page_down, keys::f(1), keys::tab}, "    ", 0},
        {"0x7F is taken", Script{Key{0x0E, 0x7F}}, "\x7F   ", 1},
        {"0x80 and up are refused", Script{Key{0x00, 0x80}, Key{0x00, 0xE1}}, "    ", 0},
    };
    for (const Case& c : cases) {
        const auto& screen = run_viewer(two_lines, Script{go_to_line} << c.keys).last();
        EXPECT_EQ(cells(screen, line_number_field), c.shown) << c.what;
        EXPECT_EQ(cursor_place(screen, line_number_field), c.place) << c.what;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(attribute_at(screen, 24, 19 + i), 0x70) << c.what;
    }
}

TEST(FieldEditor, AFieldKeepsItsTextBetweenPrompts) {
    // The name "hello" is kept; J overwrites its first cell. Enter writes the file each time.
    const Script script = Script{print_key} << "hello" << keys::enter << print_key;
    const auto& reopened = run_viewer(two_lines, script).last();
    EXPECT_EQ(cells(reopened, file_name_field), padded("hello", 64));
    EXPECT_EQ(cursor_place(reopened, file_name_field), 0);
    const auto& typed = run_viewer(two_lines, Script(script) << "J").last();
    EXPECT_EQ(cells(typed, file_name_field), padded("Jello", 64));
}

TEST(FieldEditor, EscEmptiesTheFieldForTheNextPrompt) {
    const auto& screen = run_viewer(two_lines, Script{go_to_line} << "12" << keys::esc << go_to_line).last();
    EXPECT_EQ(cells(screen, line_number_field), "    ");
}

TEST(FieldEditor, InsertModeIsKeptAcrossPromptsAndFields) {
    // Ins in the line number prompt; the file name prompt then inserts.
    const Script script = Script{go_to_line, keys::ins, keys::esc, print_key} << "ab" << keys::enter
                                                                                 << print_key << "x";
    const auto& screen = run_viewer(two_lines, script).last();
    EXPECT_EQ(cells(screen, file_name_field), padded("xab", 64));
}

TEST(FieldEditor, InsertingIntoAFullFieldLosesTheLastCell) {
    const Script script = Script{go_to_line} << "1234" << keys::enter << go_to_line << keys::ins << "9";
    const auto& screen = run_viewer(two_lines, script).last();
    EXPECT_EQ(cells(screen, line_number_field), "9123");
}

}  // namespace
}  // namespace viewer_test
