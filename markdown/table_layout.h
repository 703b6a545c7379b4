// A table drawn with box-drawing glyphs: columns as wide as their content,
// narrowed and their cells wrapped when the table would be wider than the width.
#pragma once

#include "markdown/markdown_blocks.h"
#include "markdown/screen_line.h"
#include "markdown/theme.h"

#include <cstddef>

namespace markdown {

ScreenLines table_lines(const Table& table, const Theme& theme, std::size_t width);

}  // namespace markdown
