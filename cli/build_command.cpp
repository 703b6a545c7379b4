// selfdoc build: checks a document and writes the DOS program that shows it.
#include "cli/commands.h"
#include "cli/document_options.h"
#include "cli/markdown_options.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

const std::string help =
    "\n"
    "Makes the self-displaying DOS program that shows the document IN.TXT, after\n"
    "checking it as 'selfdoc check' does: errors stop the build, warnings do not.\n"
    "A Markdown file, IN.md, is laid out first as 'selfdoc convert' does.\n"
    "\n"
    "  -o, --output OUT.EXE  the program to write (default: IN.TXT's name with the\n"
    "                        extension .EXE, in the same folder)\n" +
    cli::document_options_help() + cli::markdown_options_help() +
    "  -h, --help            show this help\n"
    "\n" +
    cli::diagnostics_help() +
    "\n"
    "The document is text shown in code page 437, written in code page 437 or UTF-8.\n"
    "Lines end with CR LF or LF; a missing last line end is added and one 0x1A at\n"
    "the very end is dropped. Tabs and other control bytes are refused.\n"
    "OUT.EXE is replaced only by a whole program; on any error it is left as it was.\n"
    "Exit status: 0 written, 1 document errors or not written, 2 wrong usage.\n";

int build(const fs::path& input, const fs::path& output, const cli::ParsedOptions& arguments) {
    const cli::DocumentOptions options = cli::document_options(arguments);
    const auto checked = cli::names_markdown(input)
                             ? cli::check_markdown_file(input, options, cli::markdown_options(arguments))
                             : cli::check_file(input, options);
    if (!checked || checked->check.has_errors()) return cli::exit_refused;
    return cli::write_output(input, output, image::make_exe(viewer_area::bytes(), checked->check.text));
}

int run(const cli::ParsedOptions& arguments) {
    const fs::path input = arguments.only_operand("no input file", "more than one input file");
    const auto output = arguments.value("output");
    return build(input, output ? fs::path(*output) : fs::path(input).replace_extension(".EXE"), arguments);
}

}  // namespace

const cli::Subcommand build_command = {
    .name = "build",
    .summary = "make the self-displaying DOS program for a document",
    .usage = "Usage: selfdoc build [OPTIONS] IN.TXT|IN.md [-o OUT.EXE]\n",
    .help = help,
    .options = cli::markdown_command_options,
    .run = run,
};
