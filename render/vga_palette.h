// SPDX-License-Identifier: MIT
// The 16 colours of the PC's colour text mode as a VGA shows them, in the
// order of their numbers in an attribute byte. One table for every picture of
// the screen: PNG, HTML and the web page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace render {

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    bool operator==(const Rgb&) const = default;
};

inline constexpr int colour_count = 16;

// The DAC's 6-bit levels 0, 21, 42 and 63 come out as 0x00, 0x55, 0xAA and
// 0xFF; colour 6 is brown, its green halved, not dark yellow.
inline constexpr std::array<Rgb, colour_count> vga_palette{{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0xAA, 0x00},  // 2 green
    {0x00, 0xAA, 0xAA},  // 3 cyan
    {0xAA, 0x00, 0x00},  // 4 red
    {0xAA, 0x00, 0xAA},  // 5 magenta
    {0xAA, 0x55, 0x00},  // 6 brown
    {0xAA, 0xAA, 0xAA},  // 7 light grey
    {0x55, 0x55, 0x55},  // 8 dark grey
    {0x55, 0x55, 0xFF},  // 9 light blue
    {0x55, 0xFF, 0x55},  // A light green
    {0x55, 0xFF, 0xFF},  // B light cyan
    {0xFF, 0x55, 0x55},  // C light red
    {0xFF, 0x55, 0xFF},  // D light magenta
    {0xFF, 0xFF, 0x55},  // E yellow
    {0xFF, 0xFF, 0xFF},  // F white
}};

// "#AA5500": a colour as CSS writes it.
std::string css_colour(int colour);

// How an attribute byte colours its cell. Bit 7 either blinks the foreground
// over a background 0 to 7, as a PC starts up (a still picture shows the
// foreground: the visible phase), or selects backgrounds 8 to 15.
enum class AttributeBit7 { blink, bright_background };

struct CellColours {
    uint8_t foreground;
    uint8_t background;
    bool operator==(const CellColours&) const = default;
};

constexpr CellColours cell_colours(uint8_t attribute, AttributeBit7 bit7) {
    const uint8_t background = bit7 == AttributeBit7::blink ? (attribute >> 4) & 0x07 : attribute >> 4;
    return {static_cast<uint8_t>(attribute & 0x0F), background};
}

}  // namespace render
