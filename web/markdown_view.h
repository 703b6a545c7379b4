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
#include "markdown/section_links.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace web {

// The view of a tree, for its text or for each of its volumes: what a link
// may lead to is named once, when it is made.
class MarkdownView {
public:
    MarkdownView(const markdown::HtmlTree& tree, const markdown::PlaceMap& places);

    // source_lines: for each line of the page's text (a volume's, under
    // --split), the line of the Markdown file it shows, 0 for none. The
    // view holds the part of the file that text shows, and each block in it
    // names the line of that text it starts on (data-line, from 1), so that
    // the view and the screen can open at each other's place.
    std::string html(std::span<const int> source_lines) const;

private:
    class Writer;

    // Where a name leads: the element's id (in element_ids_), and the block
    // of the file (an index among the tree's top nodes) that holds it.
    struct Target {
        const std::string* id;
        std::size_t block;
    };

    void name_sections(const markdown::HtmlNode& node, std::size_t block);
    std::string new_id(const std::string& name);

    const markdown::HtmlTree& tree_;
    const markdown::PlaceMap& places_;
    std::vector<int> block_lines_;  // the line of the file each block starts on
    markdown::SectionNames ids_;
    std::map<const markdown::HtmlNode*, std::string> element_ids_;
    markdown::LinkNames<Target> targets_;
};

}  // namespace web
