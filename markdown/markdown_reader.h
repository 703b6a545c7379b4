// SPDX-License-Identifier: MIT
// A Markdown file read with the CommonMark library (GitHub's tables,
// strikethrough, task lists and footnotes included, bare links read by
// bare_links.h) into the blocks the screen layout takes, the HTML written in
// it laid out too: the file's patterns that would cost the library quadratic
// time are defused first, the tree is written as one HTML text with the raw
// HTML in place, and that is read with libxml2 into the blocks. Its text is
// turned into code page 437 as a document's is.
#pragma once

#include "authoring/diagnostic.h"
#include "authoring/document_encoding.h"
#include "markdown/html_rendering.h"
#include "markdown/html_tree.h"
#include "markdown/markdown_blocks.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace markdown {

// The file as read_markdown reads it before it makes blocks of it: the
// Markdown and the HTML written in it as one tree, and the places in the
// file the tree's HTML came from. Its text stays UTF-8 here.
struct MarkdownHtml {
    HtmlTree tree;
    PlaceMap places;
};

struct MarkdownDocument {
    authoring::SourceText source;  // the file as its author's editor shows it, for quoting lines
    std::vector<Block> blocks;
    std::vector<authoring::Diagnostic> diagnostics;  // in the order of the file
    std::optional<MarkdownHtml> html;                // when asked for
};

// The reading a Markdown file is read with: UTF-8, whatever the reading's
// encoding, its control characters giving way.
authoring::ReadingOptions markdown_reading(const authoring::ReadingOptions& reading);

// The file's characters as read_document reads them with markdown_reading,
// asked for once the file is parsed and its tree let go, so that the reading
// and the parse are never held at once.
using CharactersRead = std::function<const authoring::SourceText&()>;

// A character without a code page 437 glyph is an error, or, with
// transliterate, its well-known stand-in with a warning, as the characters'
// reading says; an HTML tag the screen cannot show is left out, its text
// kept, with a warning for each tag name. keep_html keeps the HTML the
// blocks were made of, which is otherwise let go as soon as they are.
MarkdownDocument read_markdown(std::span<const uint8_t> file, const authoring::ReadingOptions& reading,
                               const CharactersRead& characters_read, bool keep_html = false);

}  // namespace markdown
