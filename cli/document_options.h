// SPDX-License-Identifier: MIT
// What build and check share: the options that say how a document is read and
// which warnings count (--encoding, --[no-]transliterate, --color, -W), and the
// report of a document's diagnostics.
#pragma once

#include "authoring/document_check.h"
#include "cli/command_options.h"
#include "markdown/markdown_reader.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

inline constexpr std::array<OptionSpec, 5> document_option_specs = {{
    {"encoding", 0, "cp437, utf-8 or auto"},
    {"transliterate"},
    {"no-transliterate"},
    {"color", 0, "auto, always or never"},
    {"warning", 'W', "error, error=NAME, no-NAME or NAME", true},
}};

// Two lists of options as one.
template <std::size_t First, std::size_t Second, std::size_t... Index>
constexpr std::array<OptionSpec, sizeof...(Index)> joined_options(const std::array<OptionSpec, First>& first,
                                                                   const std::array<OptionSpec, Second>& second,
                                                                   std::index_sequence<Index...>) {
    return {(Index < First ? first[Index] : second[Index - First])...};
}
template <std::size_t First, std::size_t Second>
constexpr auto joined_options(const std::array<OptionSpec, First>& first, const std::array<OptionSpec, Second>& second) {
    return joined_options(first, second, std::make_index_sequence<First + Second>());
}

// A subcommand's own options followed by the document options.
template <std::size_t Count>
constexpr auto with_document_options(const std::array<OptionSpec, Count>& own) {
    return joined_options(own, document_option_specs);
}

// The lines of --help that describe the document options.
std::string document_options_help();
// The paragraph of --help on the diagnostics, with every kind of warning.
std::string diagnostics_help();

struct DocumentOptions {
    authoring::CheckOptions check;  // its stand-ins as a document takes them: only when asked for
    bool markdown_transliterate = true;  // a Markdown file's: unless asked not to
    bool colour = false;  // diagnostics in colour
    // A text too large for one program is a warning, not an error: convert
    // writes it all the same, for build --split or for tuning by hand.
    bool too_large_allowed = false;
};

// Throws UsageError for a value the options do not take.
DocumentOptions document_options(const ParsedOptions& parsed);

struct DiagnosticCount {
    int warnings;
    int errors;
};

// Prints the check's diagnostics on stderr, as FILE:LINE:COL with the line quoted.
DiagnosticCount report_diagnostics(const std::filesystem::path& file, const authoring::DocumentCheck& check,
                                   bool colour);

struct CheckedFile {
    authoring::DocumentCheck check;
    DiagnosticCount count;
    // A document split in volumes (--split): their texts, in order, and the
    // check's diagnostics those of them all; else none.
    std::vector<std::vector<uint8_t>> volumes;
    // Of a Markdown file: for the text, or each volume, the line of the file
    // each of its lines shows (0 for none).
    std::vector<std::vector<int>> source_lines;
    // Of a Markdown file: its title (code page 437, empty for none), and the
    // HTML its text was made of, when the conversion was asked to keep it.
    std::string title;
    std::optional<markdown::MarkdownHtml> html;
};

// The document file read and checked, its diagnostics printed; nothing when
// it cannot be read, which is reported too.
std::optional<CheckedFile> check_file(const std::filesystem::path& file, const DocumentOptions& options);
// The same for a document on standard input, named "<stdin>".
std::optional<CheckedFile> check_standard_input(const DocumentOptions& options);

// Puts the error that a text is too large for one program first, where the
// author sees it before any warning, with a note on how --split helps; a
// warning instead where the options allow a text too large.
void size_fault_first(std::vector<authoring::Diagnostic>& diagnostics, std::span<const uint8_t> text,
                      const DocumentOptions& options);

}  // namespace cli
