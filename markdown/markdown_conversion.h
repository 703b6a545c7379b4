// A Markdown file made into the tilde-markup text of a self-displaying
// document: read, laid out for the screen and written as markup.
#pragma once

#include "authoring/diagnostic.h"
#include "authoring/document_encoding.h"
#include "markdown/screen_layout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace markdown {

struct ConversionOptions {
    std::size_t width = default_width;
    std::optional<std::string> title;  // UTF-8, as given on a command line
    const Theme* theme = &default_theme();
    bool transliterate = false;
};

struct Conversion {
    authoring::SourceText source;  // the Markdown file, for quoting its lines
    std::vector<authoring::Diagnostic> diagnostics;
    std::vector<uint8_t> text;  // the document, CR LF line ends; sound only without errors

    bool has_errors() const;
};

Conversion convert_markdown(std::span<const uint8_t> file, const ConversionOptions& options);

}  // namespace markdown
