// SPDX-License-Identifier: MIT
// HTML read with libxml2's HTML parser, as tolerant as a browser of tags left
// open or closed twice, into a plain tree: elements and their text, character
// references resolved, comments, scripts and styles left out. The tree nests
// no deeper than a reader can follow, its containers as deep as Markdown's
// may be: deeper elements hand their children to the deepest one kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace markdown {

struct HtmlNode {
    std::string name;  // an element's, in lower case; empty for a text
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;        // a text's, UTF-8
    std::size_t offset = 0;  // where it starts in the HTML
    std::vector<HtmlNode> children;

    bool is_text() const { return name.empty(); }
    const std::string* attribute(std::string_view name) const;
};

struct HtmlTree {
    HtmlNode root;
    // Where an element past the deepest nesting begins: the first laid out
    // flat in each element kept.
    std::vector<std::size_t> flattened;
    std::vector<std::pair<std::size_t, std::size_t>> hidden;  // what the screen never shows: tags, comments, scripts
    // Nesting or attributes on which the parser would take quadratic time:
    // the tree is not read, and the HTML should be read as text.
    bool runaway = false;
    std::size_t runaway_at = 0;  // where it was seen
};

HtmlTree parsed_html(std::string_view html);

}  // namespace markdown
