// SPDX-License-Identifier: MIT
#include "cli/view/pc_colours.h"

#include <array>

namespace view {
namespace {

// PC colour order: black, blue, green, cyan, red, magenta, brown, light grey.
// Curses swaps blue with red and cyan with yellow.
constexpr std::array<short, 8> curses_base_colour = {
    COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
    COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE,
};

constexpr uint8_t bright = 0x08;
constexpr uint8_t blink = 0x80;

// Every foreground over every background, each in a pair of its own.
constexpr int sixteen_colour_pairs = 1 + 8 * 16;
constexpr int eight_colour_pairs = 8 * 8;

}  // namespace

Palette choose_palette(bool has_colours, int colours, int colour_pairs) {
    if (!has_colours) return Palette::monochrome;
    if (colours >= 16 && colour_pairs >= sixteen_colour_pairs) return Palette::sixteen;
    if (colours >= 8 && colour_pairs >= eight_colour_pairs) return Palette::eight;
    return Palette::monochrome;
}

CursesLook curses_look(uint8_t attribute, Palette palette) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    const short base = curses_base_colour[foreground & 0x07];
    const attr_t blinking = (attribute & blink) ? A_BLINK : A_NORMAL;
    const attr_t bold = (foreground & bright) ? A_BOLD : A_NORMAL;

    switch (palette) {
    case Palette::sixteen:
        return {static_cast<short>((foreground & bright) ? base + 8 : base), curses_base_colour[background],
                static_cast<short>(1 + background * 16 + foreground), blinking};
    case Palette::eight:
        // 64 pairs leave no spare one: light grey on black takes the default pair 0.
        return {base, curses_base_colour[background],
                static_cast<short>(background * 8 + (7 - (foreground & 0x07))), bold | blinking};
    case Palette::monochrome:
        break;
    }
    return {COLOR_WHITE, COLOR_BLACK, 0, bold | blinking | (background != 0 ? A_REVERSE : A_NORMAL)};
}

}  // namespace view
