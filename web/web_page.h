// SPDX-License-Identifier: MIT
// One self-contained HTML page that runs a document's program in the
// browser: the viewer module, the document block, the font, the palette, the
// key table and the page's script, all inlined, so that it works from a file
// as well as from any server, with no network.
#pragma once

#include "render/console_font.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace web {

// The page cannot be made: the font lacks a glyph, or a text cannot be
// carried; the message says what is wrong.
struct PageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PageContents {
    std::string title;
    std::span<const uint8_t> block;  // the document block as the image builder makes it
    const render::ConsoleFont& font;  // drawn as the screen pictures draw it; all 256 glyphs
    // Of a volume of a split document: the file names of the pages of the
    // volumes before and after it, empty for none.
    std::string previous_page = {};
    std::string next_page = {};
    // The text view's HTML, as a MarkdownView writes it of a Markdown file;
    // empty for the page to lay out the document's own lines there.
    std::string view_html = {};
};

std::string page_html(const PageContents& contents);

}  // namespace web
