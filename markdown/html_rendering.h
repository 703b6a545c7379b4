// SPDX-License-Identifier: MIT
// The Markdown tree written as one HTML text, the raw HTML of the file in its
// place, so that one HTML parser reads the whole document: a <details> opened
// in one HTML block and closed in another holds the Markdown between them,
// and an inline <b> the text after it. A map leads from each byte of the HTML
// back to the place in the file it came from.
//
// What Markdown has and HTML lacks rides on attributes of its own:
// data-delimiter=")" and data-loose on a list, data-task="x" or " " on an
// item; footnotes are "[1]" in the text and, at the end, <div data-notes>
// holding a <div data-note="1"> for each.
#pragma once

#include "markdown/source_place.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct cmark_node;

namespace markdown {

class PlaceMap {
public:
    // From offset on, the HTML is the file from place on; its later lines
    // start at continuation_column. Raw HTML is the file's as written.
    void mark(std::size_t offset, SourcePlace place, int continuation_column, bool raw = false);
    // Indexes the HTML's lines, once it is whole.
    void finish(std::string_view html);
    SourcePlace place_of(std::size_t offset) const;
    // Whether the HTML there is raw HTML of the file, not written for its Markdown.
    bool raw_at(std::size_t offset) const;

private:
    struct Mark {
        std::size_t offset;
        SourcePlace place;
        int continuation_column;
        bool raw;
    };
    std::size_t line_of(std::size_t offset) const;
    const Mark* mark_at(std::size_t offset) const;

    std::vector<Mark> marks_;
    std::vector<std::size_t> line_starts_;
};

struct RenderedHtml {
    std::string html;  // UTF-8
    PlaceMap places;
    std::vector<Finding> findings;  // control characters, which HTML cannot carry, and nesting laid out flat
};

struct RenderingOptions {
    bool html_as_text = false;  // the file's raw HTML written as the text it is
    bool shortcodes = false;    // ":rocket:" in the Markdown's text (not in code) written as the emoji it names
};

RenderedHtml rendered_html(cmark_node* document, const RenderingOptions& options);

}  // namespace markdown
