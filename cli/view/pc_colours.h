// SPDX-License-Identifier: MIT
// The PC's text attribute (bits 0-3 foreground, 4-6 background, 7 blink) as
// curses colours, colour pair and video attributes.
#pragma once

#include "cli/view/curses_api.h"

#include <cstdint>

namespace view {

// How much colour the terminal offers.
enum class Palette {
    monochrome,  // no colours: bright is bold, a coloured background is reverse video
    eight,       // 8 colours: bright foregrounds are the base colours in bold
    sixteen,     // 16 colours: bright foregrounds are colours 8 to 15
};

Palette choose_palette(bool has_colours, int colours, int colour_pairs);

struct CursesLook {
    short foreground;  // curses colour number
    short background;
    short pair;        // 0 is the terminal's default pair, fixed to light grey on black
    attr_t attributes;
    bool operator==(const CursesLook&) const = default;
};

CursesLook curses_look(uint8_t attribute, Palette palette);

}  // namespace view
