// SPDX-License-Identifier: MIT
// The colour sets a Markdown document can be shown in: one PC text attribute
// for each part of the layout.
#pragma once

#include "markdown/markdown_blocks.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace markdown {

constexpr std::size_t heading_ranks = 3;  // the top level, the second, all below

struct Theme {
    std::string_view name;
    std::string_view description;  // for --help
    uint8_t text;                  // the document's own colour
    uint8_t frame;                 // the title's frame and the headings' rules
    uint8_t title;
    std::array<uint8_t, heading_ranks> headings;
    uint8_t key;  // F1 to F10 in the contents
    uint8_t emphasis;
    uint8_t strong;
    uint8_t code;
    uint8_t strikethrough;
    uint8_t address;
    uint8_t image;
    uint8_t code_block;
    uint8_t lines;  // a quote's bar, a table's frame, a thematic break
    uint8_t table_header;
    uint8_t bullet;
    std::array<uint8_t, alert_kinds> alerts;  // the bar and title of a note, a tip, ..., a caution
};

std::span<const Theme> themes();
const Theme& default_theme();
const Theme* theme_named(std::string_view name);

uint8_t style_attribute(const Theme& theme, Style style);

}  // namespace markdown
