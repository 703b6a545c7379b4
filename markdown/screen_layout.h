// A Markdown document laid out for the 80x25 screen: a framed title, a
// contents block whose entries the function keys reach, and every block set
// to the width in the theme's colours.
#pragma once

#include "markdown/markdown_blocks.h"
#include "markdown/screen_line.h"
#include "markdown/theme.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace markdown {

constexpr std::size_t default_width = 78;
constexpr std::size_t narrowest_width = 20;
constexpr std::size_t widest_width = 80;  // the screen's

struct LayoutOptions {
    std::size_t width = default_width;
    std::optional<std::string> title;  // in code page 437; without it the first heading is the title, empty for none
    const Theme* theme = &default_theme();
};

ScreenLines laid_out(std::vector<Block> blocks, const LayoutOptions& options);

}  // namespace markdown
