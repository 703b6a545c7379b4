// A Markdown file read with the CommonMark library (GitHub's tables,
// strikethrough, bare links and task lists included) into the blocks the
// screen layout takes, its text turned into code page 437 as a document's is.
#pragma once

#include "authoring/diagnostic.h"
#include "authoring/document_encoding.h"
#include "markdown/markdown_blocks.h"

#include <cstdint>
#include <span>
#include <vector>

namespace markdown {

struct MarkdownDocument {
    authoring::SourceText source;  // the file as its author's editor shows it, for quoting lines
    std::vector<Block> blocks;
    std::vector<authoring::Diagnostic> diagnostics;  // in the order of the file
};

// The file is UTF-8. A character without a code page 437 glyph is an error, or,
// with transliterate, its well-known stand-in with a warning; raw HTML is left
// out with a warning on each line that holds some.
MarkdownDocument read_markdown(std::span<const uint8_t> file, bool transliterate);

}  // namespace markdown
