// SPDX-License-Identifier: MIT
#include "cli/view/pc_colours.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using view::CursesLook;
using view::Palette;

struct PaletteCase {
    bool has_colours;
    int colours;
    int pairs;
    Palette expected;
};

TEST(PcColours, ChoosesThePaletteTheTerminalCanShow) {
    constexpr PaletteCase cases[] = {
        {false, 256, 65536, Palette::monochrome},
        {true, 256, 65536, Palette::sixteen},
        {true, 16, 129, Palette::sixteen},
        {true, 16, 128, Palette::eight},  // one pair short of every combination
        {true, 8, 64, Palette::eight},
        {true, 8, 63, Palette::monochrome},
        {true, 2, 64, Palette::monochrome},
    };
    for (const PaletteCase& c : cases) {
        EXPECT_EQ(view::choose_palette(c.has_colours, c.colours, c.pairs), c.expected)
            << c.colours << " colours, " << c.pairs << " pairs";
    }
}

// The PC's colour order is not curses' one.
TEST(PcColours, PcColoursBecomeTheirCursesColours) {
    constexpr short base[] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                              COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(testing::Message() << "PC colour " << colour);
        const CursesLook as_foreground = view::curses_look(static_cast<uint8_t>(colour), Palette::sixteen);
        EXPECT_EQ(as_foreground.foreground, base[colour % 8] + (colour >= 8 ? 8 : 0));
        EXPECT_EQ(as_foreground.background, COLOR_BLACK);
        EXPECT_EQ(view::curses_look(static_cast<uint8_t>(colour), Palette::eight).foreground, base[colour % 8]);
        if (colour < 8) {
            EXPECT_EQ(view::curses_look(static_cast<uint8_t>(colour << 4), Palette::sixteen).background, base[colour]);
        }
    }
}

struct LookCase {
    uint8_t attribute;
    Palette palette;
    CursesLook expected;
};

TEST(PcColours, AttributesBecomeColoursPairsAndVideoAttributes) {
    constexpr LookCase cases[] = {
        {0x07, Palette::sixteen, {COLOR_WHITE, COLOR_BLACK, 8, A_NORMAL}},
        {0x07, Palette::eight, {COLOR_WHITE, COLOR_BLACK, 0, A_NORMAL}},
        {0x0F, Palette::sixteen, {COLOR_WHITE + 8, COLOR_BLACK, 16, A_NORMAL}},
        {0x0F, Palette::eight, {COLOR_WHITE, COLOR_BLACK, 0, A_BOLD}},
        {0x70, Palette::sixteen, {COLOR_BLACK, COLOR_WHITE, 113, A_NORMAL}},
        {0x70, Palette::eight, {COLOR_BLACK, COLOR_WHITE, 63, A_NORMAL}},
        {0x1E, Palette::sixteen, {COLOR_YELLOW + 8, COLOR_BLUE, 31, A_NORMAL}},
        {0x1E, Palette::eight, {COLOR_YELLOW, COLOR_BLUE, 9, A_BOLD}},
        {0x46, Palette::sixteen, {COLOR_YELLOW, COLOR_RED, 71, A_NORMAL}},
        {0x9C, Palette::sixteen, {COLOR_RED + 8, COLOR_BLUE, 29, A_BLINK}},
        {0x9C, Palette::eight, {COLOR_RED, COLOR_BLUE, 11, A_BOLD | A_BLINK}},
        {0xF0, Palette::sixteen, {COLOR_BLACK, COLOR_WHITE, 113, A_BLINK}},
        {0x07, Palette::monochrome, {COLOR_WHITE, COLOR_BLACK, 0, A_NORMAL}},
        {0x0F, Palette::monochrome, {COLOR_WHITE, COLOR_BLACK, 0, A_BOLD}},
        {0x70, Palette::monochrome, {COLOR_WHITE, COLOR_BLACK, 0, A_REVERSE}},
        {0x9F, Palette::monochrome, {COLOR_WHITE, COLOR_BLACK, 0, A_BOLD | A_BLINK | A_REVERSE}},
    };
    for (const LookCase& c : cases) {
        const CursesLook look = view::curses_look(c.attribute, c.palette);
        SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int(c.attribute) << " palette "
                                        << int(c.palette));
        EXPECT_EQ(look.foreground, c.expected.foreground);
        EXPECT_EQ(look.background, c.expected.background);
        EXPECT_EQ(look.pair, c.expected.pair);
        EXPECT_EQ(look.attributes, c.expected.attributes);
    }
}

// A pair shared by two colour combinations would show one of them wrongly.
TEST(PcColours, EachPairHoldsOneColourCombinationWithinThePairsThePaletteNeeds) {
    for (const auto& [palette, pairs] : {std::pair{Palette::sixteen, 129}, std::pair{Palette::eight, 64}}) {
        std::map<short, std::pair<short, short>> colours_of_pair;
        std::map<std::pair<short, short>, short> pair_of_colours;
        for (int attribute = 0; attribute < 256; ++attribute) {
            const CursesLook look = view::curses_look(static_cast<uint8_t>(attribute), palette);
            SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << attribute);
            ASSERT_GE(look.pair, palette == Palette::eight ? 0 : 1);
            ASSERT_LT(look.pair, pairs);
            const std::pair colours{look.foreground, look.background};
            EXPECT_EQ(colours_of_pair.emplace(look.pair, colours).first->second, colours);
            EXPECT_EQ(pair_of_colours.emplace(colours, look.pair).first->second, look.pair);
        }
        EXPECT_EQ(colours_of_pair.size(), palette == Palette::sixteen ? 128u : 64u);
    }
}

}  // namespace
