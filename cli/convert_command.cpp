// selfdoc convert: writes the tilde-markup text of a Markdown document, laid
// out for the screen, for its author to read, tune and build.
#include "cli/commands.h"
#include "cli/markdown_options.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string help =
    "\n"
    "Writes the document text, with its colour codes and anchors, that shows the\n"
    "Markdown file IN.md on the 80x25 screen; 'selfdoc build OUT.TXT' makes it a\n"
    "program, as 'selfdoc build IN.md' does at once.\n"
    "\n"
    "  -o, --output OUT.TXT   the text to write (default: IN.md's name with the\n"
    "                         extension .TXT, in the same folder)\n" +
    cli::markdown_options_help() + cli::document_options_help() +
    "  -h, --help             show this help\n"
    "\n" +
    cli::diagnostics_help() +
    "\n"
    "IN.md is CommonMark in UTF-8, with GitHub's tables, strikethrough, bare links\n"
    "and task lists. The first heading is framed as the title; the first ten\n"
    "headings of the two top levels get anchors, which the contents below the\n"
    "title lists with their keys, F1 to F10. Paragraphs are set to the width, code\n"
    "keeps its lines (the sideways view reaches the long ones), links show their\n"
    "address after the text, images their alternative text in brackets; raw HTML\n"
    "is left out with a warning (-Wno-html keeps quiet). The text is then checked\n"
    "as 'selfdoc check' checks a document; what it says of the text, it says of\n"
    "'IN.md (converted)'.\n"
    "OUT.TXT is replaced only by a complete text; on any error it is left as it was.\n"
    "Exit status: 0 written, 1 refused or not written, 2 wrong usage.\n";

int run(const cli::ParsedOptions& arguments) {
    const fs::path input = arguments.only_operand("no input file", "more than one input file");
    const auto named = arguments.value("output");
    const fs::path output = named ? fs::path(*named) : fs::path(input).replace_extension(".TXT");
    const auto checked =
        cli::check_markdown_file(input, cli::document_options(arguments), cli::markdown_options(arguments));
    if (!checked || checked->check.has_errors()) return cli::exit_refused;
    return cli::write_output(input, output, checked->check.text);
}

}  // namespace

const cli::Subcommand convert_command = {
    .name = "convert",
    .summary = "write the document text that shows a Markdown file",
    .usage = "Usage: selfdoc convert [OPTIONS] IN.md [-o OUT.TXT]\n",
    .help = help,
    .options = cli::markdown_command_options,
    .run = run,
};
