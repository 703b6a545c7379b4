// SPDX-License-Identifier: MIT
// Links to the document's own sections ("[Install](#install)") named by the
// function key that reaches the heading, as the contents block names it; a
// heading is reached by GitHub's name for it (its text in lower case, spaces
// as hyphens, punctuation left out, "-1" after a second of the same name) and
// by the ids the HTML gives it.
#pragma once

#include "markdown/markdown_blocks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace markdown {

// The key that jumps to an anchor named "1" to "9", or "0": F1 to F10.
std::string key_name(uint8_t anchor);

// GitHub's name for a heading of that text, in code page 437.
std::string section_name(std::string_view text);

// Each section link of the blocks as "(F3)" where anchors (one for each block,
// the headings' own) gives its heading a key, else as its address "#install".
void name_section_links(std::vector<Block>& blocks, const std::vector<std::optional<uint8_t>>& anchors);

}  // namespace markdown
