// SPDX-License-Identifier: MIT
// What the Markdown tests look at in a conversion: its text with the glyphs
// written out, what check finds in it, and a conversion at a width in the
// dark theme, whose own colour is ~07.
#pragma once

#include "markdown/markdown_conversion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace markdown_test {

// The lines of a text, each without its line end.
std::vector<std::string> lines_of(std::string_view text, std::string_view line_end = "\n");

// The document's text with its glyphs, one line a "\n".
std::string shown(const std::vector<uint8_t>& text);

// What the reader sees of the text: every line as the viewer shows it, colour
// codes and anchors left out, one line a "\n".
std::string seen(const std::vector<uint8_t>& text);

// Every diagnostic of a conversion, as "LINE:COL [kind] message" lines.
std::string said(const markdown::Conversion& conversion);

// What check says of a converted text, as "LINE:COL message" lines.
std::string check_findings(const std::vector<uint8_t>& text);

markdown::Conversion converted(std::string_view text, std::size_t width, std::optional<std::string> title = {},
                               std::string file_name = {}, std::string folder_name = {});
markdown::Conversion converted(std::string_view text, const markdown::ConversionOptions& options);

}  // namespace markdown_test
