// SPDX-License-Identifier: MIT
// A Markdown file made into the tilde-markup text of a self-displaying
// document: read, titled, laid out for the screen and written as markup, in
// one text or, when that is too large and a split is asked for, in volumes.
#pragma once

#include "authoring/diagnostic.h"
#include "authoring/document_encoding.h"
#include "markdown/markdown_reader.h"
#include "markdown/screen_layout.h"
#include "markdown/volume_layout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace markdown {

struct ConversionOptions {
    std::size_t width = default_width;
    std::optional<std::string> title;  // UTF-8, as given on a command line; empty for no title
    std::string file_name;             // UTF-8, its stem: the title of a document that names none
    std::string folder_name;           // UTF-8, the title of a README that names none
    const Theme* theme = &default_theme();
    bool transliterate = false;
    std::optional<authoring::VolumeSplit> split;
    bool keep_html = false;  // the file's HTML kept in the conversion, for a view of it beside the program
};

// A text made of the Markdown file, and for each of its lines the line of the
// file it shows (0 for none: the title's frame, the contents' heading).
struct ConvertedText {
    std::vector<uint8_t> text;  // CR LF line ends
    std::vector<int> source_lines;
};

struct Conversion {
    authoring::SourceText source;  // the Markdown file, for quoting its lines
    std::vector<authoring::Diagnostic> diagnostics;
    std::string title;    // code page 437; empty for none: the one framed at the top
    std::optional<MarkdownHtml> html;  // with keep_html: the HTML the blocks were made of
    ConvertedText whole;  // the document in one text; sound only without errors
    // With a split asked for, when the whole takes more than its room: the
    // volumes, in order; else none.
    std::vector<ConvertedText> volumes;

    bool has_errors() const;
};

Conversion convert_markdown(std::span<const uint8_t> file, const ConversionOptions& options);

}  // namespace markdown
