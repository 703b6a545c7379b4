// SPDX-License-Identifier: MIT
// selfdoc convert: writes the tilde-markup text of a Markdown document, laid
// out for the screen, for its author to read, tune and build.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/document_reading.h"
#include "cli/markdown_options.h"
#include "cli/volumes.h"

#include <array>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr auto convert_options = cli::joined_options(std::array{cli::split_option}, cli::markdown_command_options);

const std::string help =
    "\n"
    "Writes the document text, with its colour codes and anchors, that shows the\n"
    "Markdown file IN.md on the 80x25 screen; 'selfdoc build OUT.TXT' makes it a\n"
    "program, as 'selfdoc build IN.md' does at once.\n"
    "\n"
    "  -o, --output OUT.TXT   the text to write; \"-\": standard output (default:\n"
    "                         IN.md's name with the extension .TXT, in the same\n"
    "                         folder)\n" +
    cli::split_help("                         texts OUT1.TXT, OUT2.TXT, ..., those that\n"
                    "                         'selfdoc build --split' puts in its programs, each\n"
                    "                         naming the next one's program (OUT2.EXE); not\n"
                    "                         with -o -\n") +
    cli::markdown_options_help() + cli::document_options_help() +
    "  -h, --help             show this help\n"
    "\n" +
    cli::diagnostics_help() +
    "\n"
    "IN.md is CommonMark in UTF-8, with GitHub's tables, strikethrough, bare links\n"
    "and task lists. The title framed at the top is --title, else the title of the\n"
    "YAML front matter (whose description goes under it; front matter is never\n"
    "shown as text), else the first heading when it is of the first level, else\n"
    "for a README or an index its folder's name, else the first heading, else the\n"
    "file's name; badges and images are no part of a title. The first ten\n"
    "headings of the two top levels get anchors, which the contents below the\n"
    "title lists with their keys, F1 to F10. Paragraphs are set to the width, code\n"
    "keeps its lines (the sideways view reaches the long ones), links show their\n"
    "address after the text, images their alternative text in brackets. A table's\n"
    "columns are at least as wide as their widest words, a link's address in a\n"
    "cell is noted under the table, and a table whose words cannot fit whole side\n"
    "by side is laid out as records of 'Header: value' lines. A word longer than\n"
    "its line stands whole on a line of its own; only the title's frame and the\n"
    "contents cut one, with a mark, '\xC2\xBB'. Footnotes gather under Notes at the\n"
    "end, and a link to a section names the key that reaches it, else the\n"
    "section's name. HTML is laid out as the Markdown of the same meaning; a tag\n"
    "the screen cannot show is left out, as GitHub leaves it out, its text kept,\n"
    "with a warning (-Wno-html keeps quiet). The text is then checked as\n"
    "'selfdoc check' checks a document, and what that finds is said at the line of\n"
    "IN.md that it shows.\n"
    "A text too large for one program is written all the same, with a warning of\n"
    "the kind size that says by how much: 'selfdoc build --split' makes it volumes.\n"
    "OUT.TXT is replaced only by a complete text; on any error it is left as it was.\n"
    "Exit status: 0 written, 1 refused or not written, 2 wrong usage.\n";

int run(const cli::ParsedOptions& arguments) {
    const fs::path input = arguments.only_operand("no input file", "more than one input file");
    const auto named = arguments.value("output");
    const std::optional<fs::path> output =
        named ? cli::output_file(*named) : fs::path(input).replace_extension(".TXT");
    const bool split = arguments.has(cli::split_option.long_name);
    if (split && !output) throw cli::UsageError("--split writes a file a volume, which standard output cannot take");
    cli::ReadingOptions reading{cli::document_options(arguments), cli::markdown_options(arguments), {}};
    if (split) reading.split = cli::volume_split(*output, cli::program_extension);
    // The text is the author's to tune: too large for one program, it is written all the same.
    reading.document.too_large_allowed = !split;
    const auto checked = cli::check_input(input, reading);
    if (!checked || checked->check.has_errors()) return cli::exit_refused;
    if (!output) return cli::write_output(input, std::nullopt, checked->check.text);
    const std::vector<std::span<const uint8_t>> texts = cli::texts_of(*checked);
    return cli::write_volumes(input, *output, texts, [](std::span<const uint8_t> text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    });
}

}  // namespace

const cli::Subcommand convert_command = {
    .name = "convert",
    .summary = "write the document text that shows a Markdown file",
    .usage = "Usage: selfdoc convert [OPTIONS] IN.md [-o OUT.TXT|-] [--split]\n",
    .help = help,
    .options = convert_options,
    .run = run,
};
