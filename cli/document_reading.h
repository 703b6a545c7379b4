// SPDX-License-Identifier: MIT
// A document read as build reads it, by every subcommand that takes one: the
// options that say how (the document options, and a Markdown file's layout),
// the file checked, and the program that a file holds or a document becomes.
#pragma once

#include "cli/command_options.h"
#include "cli/document_options.h"
#include "authoring/text_volumes.h"
#include "cli/markdown_options.h"
#include "markdown/markdown_conversion.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace cli {

// A subcommand's own options followed by the layout and the document options.
template <std::size_t Count>
constexpr auto with_reading_options(const std::array<OptionSpec, Count>& own) {
    return with_document_options(joined_options(own, layout_option_specs));
}

// What --help says of a document that a subcommand builds on the fly.
extern const std::string_view built_on_the_fly_help;

struct ReadingOptions {
    DocumentOptions document;
    markdown::ConversionOptions layout;  // for a Markdown file
    // With --split: how a document too large for one program becomes volumes.
    std::optional<authoring::VolumeSplit> split;
};

// What one volume may take of a program's room: all but the share below
// which check warns that the room runs out.
std::size_t volume_room();

// Throws UsageError for a value the options do not take; the layout options
// are taken only for a Markdown file, as build takes them.
ReadingOptions reading_options(const ParsedOptions& parsed, const std::filesystem::path& file);

// The document, or the Markdown file laid out, read and checked as build
// checks it, its diagnostics printed; nothing when it cannot be read. With a
// split, a document too large for one program is made volumes, each checked,
// their findings placed in the file.
std::optional<CheckedFile> check_input(const std::filesystem::path& file, const ReadingOptions& options);

// The program a file holds: an .EXE as it is, once it is found laid out as
// the builder lays out a program (its header's CS:IP and SS:SP, its sizes,
// its block: what text checks), or a document or a Markdown file (.md) built
// as build builds it with the same options. What keeps it from being read or
// built is reported against the file.
std::optional<std::vector<uint8_t>> read_program(const std::filesystem::path& file, const ReadingOptions& options);

}  // namespace cli
