// SPDX-License-Identifier: MIT
#include "markdown/theme.h"

#include <algorithm>

namespace markdown {
namespace {

// Backgrounds stay below 8, so no colour sets the blink bit.
constexpr Theme theme_table[] = {
    {.name = "blue",
     .description = "white and yellow on blue, as ORVELLO",
     .text = 0x17,
     .frame = 0x1E,
     .title = 0x1F,
     .headings = {0x1E, 0x1F, 0x1B},
     .key = 0x1F,
     .emphasis = 0x1B,
     .strong = 0x1F,
     .code = 0x1A,
     .strikethrough = 0x13,
     .address = 0x13,
     .image = 0x1D,
     .code_block = 0x1B,
     .lines = 0x13,
     .table_header = 0x1F,
     .bullet = 0x1E,
     .alerts = {0x1B, 0x1A, 0x1D, 0x1E, 0x1C}},
    {.name = "dark",
     .description = "light grey on black, as KESTANE",
     .text = 0x07,
     .frame = 0x0E,
     .title = 0x0F,
     .headings = {0x0E, 0x0F, 0x0B},
     .key = 0x0F,
     .emphasis = 0x0B,
     .strong = 0x0F,
     .code = 0x0A,
     .strikethrough = 0x08,
     .address = 0x08,
     .image = 0x0D,
     .code_block = 0x0B,
     .lines = 0x08,
     .table_header = 0x0F,
     .bullet = 0x0E,
     .alerts = {0x0B, 0x0A, 0x0D, 0x0E, 0x0C}},
    {.name = "light",
     .description = "black on light grey",
     .text = 0x70,
     .frame = 0x71,
     .title = 0x70,
     .headings = {0x71, 0x74, 0x75},
     .key = 0x71,
     .emphasis = 0x75,
     .strong = 0x74,
     .code = 0x71,
     .strikethrough = 0x78,
     .address = 0x78,
     .image = 0x75,
     .code_block = 0x71,
     .lines = 0x78,
     .table_header = 0x71,
     .bullet = 0x74,
     .alerts = {0x71, 0x72, 0x75, 0x76, 0x74}},
};

}  // namespace

std::span<const Theme> themes() { return theme_table; }

const Theme& default_theme() { return theme_table[0]; }

const Theme* theme_named(std::string_view name) {
    const auto found = std::ranges::find(theme_table, name, &Theme::name);
    return found == std::end(theme_table) ? nullptr : &*found;
}

uint8_t style_attribute(const Theme& theme, Style style) {
    switch (style) {
    case Style::emphasis: return theme.emphasis;
    case Style::strong: return theme.strong;
    case Style::code: return theme.code;
    case Style::strikethrough: return theme.strikethrough;
    case Style::address:
    case Style::section_link: return theme.address;  // a link to a section no key reaches shows its address
    case Style::key: return theme.key;
    case Style::image: return theme.image;
    case Style::plain: break;
    }
    return theme.text;
}

}  // namespace markdown
