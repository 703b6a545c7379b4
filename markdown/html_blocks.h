// SPDX-License-Identifier: MIT
// The HTML tree of a Markdown document read into the blocks the screen layout
// takes, each tag as a text screen can show it: <p>, <div> and <center>,
// headings, lists, <dl>, <blockquote>, <pre>, <table> as a Markdown table,
// <details> as its bold summary and its body, links, images as [alt], the
// inline styles, a row of badge images as one line of their names. A tag
// the screen cannot show is left out, as GitHub leaves it out, its text
// kept, with one warning for each tag name. The text turns into code page
// 437 as a document's does; a heading's and an element's names stay UTF-8.
#pragma once

#include "authoring/document_encoding.h"
#include "markdown/html_rendering.h"
#include "markdown/html_tree.h"
#include "markdown/markdown_blocks.h"
#include "markdown/source_place.h"

#include <vector>

namespace markdown {

struct HtmlBlocks {
    std::vector<Block> blocks;
    std::vector<Finding> findings;
    // Characters without a glyph in the text: those the file holds are said
    // where the file is read; these count only for those references made.
    std::vector<Finding> glyph_faults;
};

// The text is read with the options of the file's own reading.
HtmlBlocks html_blocks(const HtmlTree& tree, const PlaceMap& places, const authoring::ReadingOptions& reading);

}  // namespace markdown
