// SPDX-License-Identifier: MIT
#include "render/vga_palette.h"

namespace render {

std::string css_colour(int colour) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const uint8_t level : {vga_palette[colour].red, vga_palette[colour].green, vga_palette[colour].blue}) {
        text += digits[level >> 4];
        text += digits[level & 0xF];
    }
    return text;
}

}  // namespace render
