// SPDX-License-Identifier: MIT
// The BIOS video services on the simulated screen: teletype at the edges,
// write character and attribute across rows, and windows scrolled both ways.
#include "platform/pc/pc_machine.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pc::Cell;
using pc::Cursor;
using pc::Machine;
using pc::screen_columns;
using pc::screen_rows;

// Row r, column c holds the letter 'a' + r in attribute c, so every cell says where it came from.
Cell pattern(int row, int column) {
    return {static_cast<uint8_t>('a' + row), static_cast<uint8_t>(column)};
}

class Screen : public testing::Test {
protected:
    // No sandbox: the screen needs none.
    Machine machine{std::filesystem::path()};

    void fill_with_pattern() {
        for (int row = 0; row < screen_rows; ++row) {
            for (int column = 0; column < screen_columns; ++column) {
                machine.set_cursor(row, column);
                machine.write_cells(pattern(row, column).character, pattern(row, column).attribute, 1);
            }
        }
        machine.set_cursor(0, 0);
    }

    std::string row_text(int row) const { return test_support::row_text(machine.snapshot(), row); }

    // The cells of columns left to right of row hold what source_row held there.
    void expect_row_from(int row, int source_row, int left = 0, int right = screen_columns - 1) const {
        for (int column = left; column <= right; ++column) {
            ASSERT_EQ(machine.cell(row, column), pattern(source_row, column))
                << "row " << row << " column " << column << " should come from row " << source_row;
        }
    }

    void expect_row_blank(int row, uint8_t attribute, int left = 0, int right = screen_columns - 1) const {
        for (int column = left; column <= right; ++column) {
            ASSERT_EQ(machine.cell(row, column), (Cell{0x20, attribute})) << "row " << row << " column " << column;
        }
    }
};

TEST_F(Screen, ANewMachineShowsBlanksInLightGreyWithTheCursorHome) {
    for (const Cell& cell : machine.cells()) ASSERT_EQ(cell, (Cell{0x20, 0x07}));
    EXPECT_EQ(machine.cursor(), (Cursor{0, 0}));
}

TEST_F(Screen, TeletypeKeepsTheCellsAttributeAndMovesOn) {
    machine.write_cells(' ', 0x1E, 3);
    machine.teletype('A');
    machine.teletype('B');
    EXPECT_EQ(machine.cell(0, 0), (Cell{'A', 0x1E}));
    EXPECT_EQ(machine.cell(0, 1), (Cell{'B', 0x1E}));
    EXPECT_EQ(machine.cursor(), (Cursor{0, 2}));
}

TEST_F(Screen, TeletypeWrapsFromColumn79ToTheNextRow) {
    machine.set_cursor(3, 79);
    machine.teletype('X');
    EXPECT_EQ(machine.cell(3, 79).character, 'X');
    EXPECT_EQ(machine.cursor(), (Cursor{4, 0}));
    EXPECT_EQ(machine.cell(4, 0).character, ' ');
}

TEST_F(Screen, TeletypeControlCharactersMoveTheCursorAndWriteNothing) {
    struct Case {
        uint8_t character;
        Cursor from;
        Cursor to;
    };
    const Case cases[] = {
        {0x0D, {5, 40}, {5, 0}},    // CR
        {0x0A, {5, 40}, {6, 40}},   // LF keeps the column
        {0x08, {5, 40}, {5, 39}},   // BS
        {0x08, {5, 0}, {5, 0}},     // BS stops at column 0
        {0x07, {5, 40}, {5, 40}},   // BEL
        {0x0A, {23, 79}, {24, 79}},
    };
    fill_with_pattern();
    const pc::Cells before = machine.cells();
    for (const Case& c : cases) {
        machine.set_cursor(c.from.row, c.from.column);
        machine.teletype(c.character);
        EXPECT_EQ(machine.cursor(), c.to) << "character " << int(c.character);
        EXPECT_EQ(machine.cells(), before) << "character " << int(c.character);
    }
}

TEST_F(Screen, LineFeedOnTheLastRowScrollsTheScreenInTheCursorCellsAttribute) {
    fill_with_pattern();
    machine.set_cursor(24, 10);  // the cell there has attribute 10
    machine.teletype(0x0A);
    for (int row = 0; row < 24; ++row) expect_row_from(row, row + 1);
    expect_row_blank(24, 10);
    EXPECT_EQ(machine.cursor(), (Cursor{24, 10}));
}

TEST_F(Screen, WrappingFromTheLastCellScrollsAndTheCursorStaysOnRow24) {
    fill_with_pattern();
    machine.set_cursor(24, 79);  // attribute 79
    machine.teletype('Z');
    EXPECT_EQ(machine.cell(23, 79), (Cell{'Z', 79}));
    expect_row_from(23, 24, 0, 78);
    expect_row_blank(24, 79);
    EXPECT_EQ(machine.cursor(), (Cursor{24, 0}));
}

TEST_F(Screen, ACarriageReturnAnd79CharactersOnRow24StopInColumn79WithoutScrolling) {
    fill_with_pattern();
    machine.set_cursor(24, 30);
    machine.teletype(0x0D);
    for (int i = 0; i < 79; ++i) machine.teletype('=');
    EXPECT_EQ(machine.cursor(), (Cursor{24, 79}));
    EXPECT_EQ(row_text(24), std::string(79, '=') + 'y');
    expect_row_from(0, 0);
}

TEST_F(Screen, WriteCellsRunsOnIntoTheNextRowAndLeavesTheCursor) {
    fill_with_pattern();
    machine.set_cursor(2, 78);
    machine.write_cells('x', 0x70, 5);
    for (const auto& [row, column] : {std::pair{2, 78}, {2, 79}, {3, 0}, {3, 1}, {3, 2}}) {
        EXPECT_EQ(machine.cell(row, column), (Cell{'x', 0x70})) << row << "," << column;
    }
    EXPECT_EQ(machine.cell(2, 77), pattern(2, 77));
    EXPECT_EQ(machine.cell(3, 3), pattern(3, 3));
    EXPECT_EQ(machine.cursor(), (Cursor{2, 78}));
}

TEST_F(Screen, WriteCellsStopsAtTheEndOfTheScreen) {
    fill_with_pattern();
    machine.set_cursor(24, 78);
    machine.write_cells('x', 0x70, 2000);
    EXPECT_EQ(machine.cell(24, 78), (Cell{'x', 0x70}));
    EXPECT_EQ(machine.cell(24, 79), (Cell{'x', 0x70}));
    expect_row_from(0, 0);
    expect_row_from(24, 24, 0, 77);
}

TEST_F(Screen, WriteCellsShowsControlBytesAsGlyphs) {
    for (const uint8_t character : {0x00, 0x07, 0x08, 0x0A, 0x0D, 0x18, 0x1B}) {
        machine.set_cursor(7, 7);
        machine.write_cells(character, 0x0F, 1);
        EXPECT_EQ(machine.cell(7, 7), (Cell{character, 0x0F})) << int(character);
        EXPECT_EQ(machine.cursor(), (Cursor{7, 7})) << int(character);
    }
}

TEST_F(Screen, NothingIsWrittenWhileTheCursorIsOffTheScreen) {
    fill_with_pattern();
    const pc::Cells before = machine.cells();
    for (const Cursor off : {Cursor{25, 0}, Cursor{0, 80}, Cursor{255, 255}}) {
        machine.set_cursor(off.row, off.column);
        EXPECT_EQ(machine.cursor(), off);
        machine.write_cells('x', 0x70, 100);
        EXPECT_EQ(machine.cells(), before) << int(off.row) << "," << int(off.column);
    }
    machine.set_cursor(25, 0);
    machine.teletype('x');
    EXPECT_EQ(machine.cursor(), (Cursor{25, 1}));
    machine.set_cursor(0, 80);
    machine.teletype('x');
    EXPECT_EQ(machine.cursor(), (Cursor{1, 0}));
    EXPECT_EQ(machine.cells(), before);
}

TEST_F(Screen, ALineFeedBelowTheScreenScrollsAndBringsTheCursorBack) {
    fill_with_pattern();
    machine.set_cursor(30, 5);
    machine.teletype(0x0A);
    for (int row = 0; row < 24; ++row) expect_row_from(row, row + 1);
    expect_row_blank(24, 0x07);
    EXPECT_EQ(machine.cursor(), (Cursor{24, 5}));
}

TEST_F(Screen, ScrollingUpOneLineMovesTheTextWindowAndBlanksItsLastRow) {
    fill_with_pattern();
    machine.scroll_up(1, 0x1E, 1, 0, 23, 79);
    expect_row_from(0, 0);
    for (int row = 1; row < 23; ++row) expect_row_from(row, row + 1);
    expect_row_blank(23, 0x1E);
    expect_row_from(24, 24);
}

TEST_F(Screen, ScrollingDownOneLineMovesTheTextWindowAndBlanksItsFirstRow) {
    fill_with_pattern();
    machine.scroll_down(1, 0x1E, 1, 0, 23, 79);
    expect_row_from(0, 0);
    expect_row_blank(1, 0x1E);
    for (int row = 2; row <= 23; ++row) expect_row_from(row, row - 1);
    expect_row_from(24, 24);
}

TEST_F(Screen, ANarrowWindowScrollsWithinItsColumns) {
    fill_with_pattern();
    machine.scroll_up(2, 0x4F, 5, 10, 10, 19);
    for (int row = 5; row <= 8; ++row) {
        expect_row_from(row, row + 2, 10, 19);
        expect_row_from(row, row, 0, 9);
        expect_row_from(row, row, 20, 79);
    }
    expect_row_blank(9, 0x4F, 10, 19);
    expect_row_blank(10, 0x4F, 10, 19);
    expect_row_from(4, 4);
    expect_row_from(11, 11);

    fill_with_pattern();
    machine.scroll_down(2, 0x4F, 5, 10, 10, 19);
    expect_row_blank(5, 0x4F, 10, 19);
    expect_row_blank(6, 0x4F, 10, 19);
    for (int row = 7; row <= 10; ++row) expect_row_from(row, row - 2, 10, 19);
    expect_row_from(10, 10, 20, 79);
    expect_row_from(4, 4);
    expect_row_from(11, 11);
}

TEST_F(Screen, NoLinesOrAsManyAsTheWindowHasClearIt) {
    for (const uint8_t lines : {0, 6, 7, 255}) {
        for (const bool up : {true, false}) {
            fill_with_pattern();
            if (up) {
                machine.scroll_up(lines, 0x2A, 5, 10, 10, 19);
            } else {
                machine.scroll_down(lines, 0x2A, 5, 10, 10, 19);
            }
            for (int row = 5; row <= 10; ++row) {
                expect_row_blank(row, 0x2A, 10, 19);
                expect_row_from(row, row, 0, 9);
                expect_row_from(row, row, 20, 79);
            }
            expect_row_from(4, 4);
            expect_row_from(11, 11);
        }
    }
}

TEST_F(Screen, AWindowPastTheScreenEdgesIsCutAtThem) {
    fill_with_pattern();
    machine.scroll_up(1, 0x30, 20, 70, 40, 120);
    for (int row = 20; row <= 23; ++row) {
        expect_row_from(row, row + 1, 70, 79);
        expect_row_from(row, row, 0, 69);
    }
    expect_row_blank(24, 0x30, 70, 79);
    expect_row_from(24, 24, 0, 69);
    expect_row_from(19, 19);

    fill_with_pattern();
    machine.scroll_down(0, 0x30, 24, 0, 200, 200);
    expect_row_blank(24, 0x30);
    expect_row_from(23, 23);
}

TEST_F(Screen, AWindowWhollyOffTheScreenOrInsideOutChangesNothing) {
    fill_with_pattern();
    const pc::Cells before = machine.cells();
    machine.scroll_up(1, 0x30, 25, 0, 30, 79);
    machine.scroll_down(0, 0x30, 0, 80, 24, 90);
    machine.scroll_up(0, 0x30, 10, 0, 5, 79);
    machine.scroll_down(0, 0x30, 0, 40, 24, 30);
    EXPECT_EQ(machine.cells(), before);
}

// The rows a command drew on, as the reader would see them redrawn, from
// every call that writes cells and from none that only moves the cursor.
TEST_F(Screen, RowsDrawnSinceTheLastKeyAreTheRowsWrittenOn) {
    struct Case {
        const char* what;
        void (*draw)(Machine&);
        std::vector<std::size_t> rows;
    };
    const Case cases[] = {
        {"cursor moves", [](Machine& m) { m.set_cursor(3, 5); m.set_cursor(9, 0); }, {}},
        {"a write across a row's end", [](Machine& m) { m.set_cursor(3, 78); m.write_cells('x', 7, 5); }, {3, 4}},
        {"a write of no cells", [](Machine& m) { m.set_cursor(3, 0); m.write_cells('x', 7, 0); }, {}},
        {"a write past the screen's end", [](Machine& m) { m.set_cursor(24, 0); m.write_cells('x', 7, 500); }, {24}},
        {"a scrolled window", [](Machine& m) { m.scroll_up(1, 7, 1, 0, 23, 79); }, [] {
             std::vector<std::size_t> rows;
             for (std::size_t row = 1; row <= 23; ++row) rows.push_back(row);
             return rows;
         }()},
        {"teletype: a carriage return, then a character", [](Machine& m) {
             m.set_cursor(7, 10);
             m.teletype('\r');
             m.teletype('a');
         }, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine fresh{std::filesystem::path()};
        fresh.push_key({});
        fresh.take_key();  // what came before the key is not this command's
        c.draw(fresh);
        std::bitset<screen_rows> expected;
        for (const std::size_t row : c.rows) expected.set(row);
        EXPECT_EQ(fresh.rows_drawn(), expected);
    }
}

TEST_F(Screen, TakingAKeyStartsTheRowsDrawnAfresh) {
    machine.set_cursor(5, 0);
    machine.write_cells('x', 7, 1);
    machine.push_key({});
    machine.take_key();
    EXPECT_TRUE(machine.rows_drawn().none());
}

}  // namespace
