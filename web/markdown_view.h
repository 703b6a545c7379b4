// SPDX-License-Identifier: MIT
// The text view of a page made from a Markdown file: the file's own HTML, as
// the Markdown path reads it for the program, written again through an
// allow-list, so that nothing in it runs, styles the page or reaches the
// network. Headings, paragraphs, lists, tables, code, quotes, emphasis and
// links pass, with the few attributes they need and none else; an image is
// its alternative text; scripts, frames, forms and the like go with what
// they hold; any other element leaves its content. A link to a section goes
// to its heading in the view, an outside link opens in a page of its own,
// and a link of any other scheme (javascript:) is its text alone.
#pragma once

#include "markdown/html_rendering.h"
#include "markdown/html_tree.h"

#include <span>
#include <string>

namespace web {

// source_lines: for each line of the page's text (a volume's, under
// --split), the line of the Markdown file it shows, 0 for none. The view
// holds the part of the file that text shows, and each block in it names
// the line of that text it starts on (data-line, from 1), so that the view
// and the screen can open at each other's place.
std::string markdown_view(const markdown::HtmlTree& tree, const markdown::PlaceMap& places,
                          std::span<const int> source_lines);

}  // namespace web
