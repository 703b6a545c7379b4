// SPDX-License-Identifier: MIT
// What convert and build share for a Markdown document: its options (--width,
// --title, --theme, with the document options), their help, and the file
// converted and the text it gives checked, with their diagnostics reported.
#pragma once

#include "cli/command_options.h"
#include "cli/document_options.h"
#include "markdown/markdown_conversion.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// How a Markdown file is laid out.
inline constexpr std::array<OptionSpec, 3> layout_option_specs = {{
    {"width", 0, "a number of columns"},
    {"title", 0, "a text"},
    {"theme", 0, "a theme's name"},
}};

// The options of a command that reads a Markdown file: its output, how it is
// laid out, and how it is read and checked.
inline constexpr auto markdown_command_options = with_document_options(std::array<OptionSpec, 4>{{
    {"output", 'o', "a file name"},
    layout_option_specs[0],
    layout_option_specs[1],
    layout_option_specs[2],
}});

// What --help says of --title, for a command whose --title is only the framed one.
extern const std::string_view framed_title_help;

// The lines of --help that describe the layout options, title_help among them.
std::string markdown_options_help(std::string_view title_help = framed_title_help);

// Whether a file is Markdown by its name (.md or .markdown, in any case).
bool names_markdown(const std::filesystem::path& file);

// Throws UsageError for a width or theme the options do not take.
markdown::ConversionOptions markdown_options(const ParsedOptions& parsed);

// The Markdown file read and converted, then the text it gives checked as
// check_file checks a document; every diagnostic is printed, those of the
// text against "FILE (converted)". Nothing when the file cannot be read; when
// the conversion fails, a check that holds its errors and no text.
std::optional<CheckedFile> check_markdown_file(const std::filesystem::path& file, const DocumentOptions& options,
                                               markdown::ConversionOptions conversion);

}  // namespace cli
