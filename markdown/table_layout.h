// SPDX-License-Identifier: MIT
// A table drawn with box-drawing glyphs: columns as wide as their content,
// narrowed and their cells wrapped at spaces when the table would be wider
// than the width, but never below a column's widest word; a link's address
// is noted under the table, not in its cell. A table whose widest words do
// not fit side by side is laid out as records, one block of "Header: value"
// lines a row.
#pragma once

#include "markdown/markdown_blocks.h"
#include "markdown/screen_line.h"
#include "markdown/theme.h"

#include <cstddef>

namespace markdown {

ScreenLines table_lines(const Table& table, const Theme& theme, std::size_t width);

}  // namespace markdown
