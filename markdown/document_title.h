// SPDX-License-Identifier: MIT
// The title a Markdown document is framed with, as a reader sees it: the one
// asked for, else the front matter's, else the first heading when it is of
// the first level (an HTML header of logos, badges and paragraphs above it
// or not), else the folder's name for a README or an index, else the first
// heading of any level, else the file's name. Badges and images are never
// part of a title.
#pragma once

#include "authoring/diagnostic.h"
#include "markdown/front_matter.h"
#include "markdown/markdown_blocks.h"

#include <optional>
#include <string>
#include <vector>

namespace markdown {

struct TitleSources {
    std::optional<std::string> asked;  // --title, UTF-8; empty for no title
    std::string file_name;             // UTF-8, its stem: the last resort
    std::string folder_name;           // UTF-8, of the folder that holds the file
    bool transliterate = false;
};

struct DocumentTitle {
    std::string text;      // code page 437; empty for none
    std::string subtitle;  // the front matter's description, code page 437
    int line = 0;          // of the Markdown file, where the title was found there
};

// A heading taken for the title leaves the blocks when it is of the first
// level or opens the document; what the title's text cannot show is said
// where the author wrote it.
DocumentTitle document_title(const TitleSources& sources, const FrontMatter& front, std::vector<Block>& blocks,
                             std::vector<authoring::Diagnostic>& diagnostics);

}  // namespace markdown
