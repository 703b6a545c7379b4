// SPDX-License-Identifier: MIT
// selfdoc check: the document's diagnostics, as build gives them, and nothing built.
#include "cli/commands.h"
#include "cli/document_options.h"
#include "cli/document_reading.h"
#include "cli/dos_program_name.h"
#include "cli/markdown_options.h"
#include "cli/volumes.h"
#include "authoring/diagnostic_printer.h"

#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view standard_input = "-";

constexpr auto check_options =
    cli::with_document_options(cli::joined_options(std::array{cli::split_option}, cli::layout_option_specs));

const std::string help =
    "\n"
    "Checks the document IN.TXT as build does, builds nothing, and says what it\n"
    "finds: errors that would stop a build, warnings where the markup will not\n"
    "look as meant (a lost tilde, invisible text, an anchor no key reaches, a line\n"
    "too long to be seen, a colour left open after its line), and the room left in\n"
    "the 64 KB segment. A one-line summary follows on stdout: '2 warnings, 0 errors'.\n"
    "A Markdown file, IN.md, is checked as 'selfdoc convert' lays it out; \"-\" reads\n"
    "a document (not Markdown) from standard input, named <stdin> in the messages.\n"
    "\n" +
    cli::split_help("                         volumes, each checked as 'selfdoc build --split'\n"
                    "                         makes them (IN1.EXE, IN2.EXE, ...); what is found\n"
                    "                         in one is said at the line of IN that it shows, or\n"
                    "                         with the volume's name\n") +
    cli::document_options_help() + cli::markdown_options_help() +
    "  -h, --help             show this help\n"
    "\n" +
    cli::diagnostics_help() +
    "\n"
    "Exit status: 0 no errors (warnings allowed, unless -Werror), 1 errors or the\n"
    "document cannot be read, 2 wrong usage.\n";

int run(const cli::ParsedOptions& arguments) {
    const fs::path input = arguments.only_operand("no input file", "more than one input file");
    cli::ReadingOptions options = cli::reading_options(arguments, input);
    options.document.check.room_note = true;
    const bool from_standard_input = input.native() == standard_input;
    if (arguments.has(cli::split_option.long_name)) {
        if (from_standard_input) throw cli::UsageError("--split names its volumes after the file, which standard input has not");
        options.split = cli::volume_split(input.parent_path() / cli::dos_program_name(input.stem().string()),
                                          cli::program_extension);
    }
    const auto checked = from_standard_input ? cli::check_standard_input(options.document) : cli::check_input(input, options);
    if (!checked) return cli::exit_refused;
    const cli::DiagnosticCount count = checked->count;
    std::cerr.flush();
    std::cout << authoring::diagnostic_summary(count.warnings, count.errors) << '\n';
    return count.errors > 0 ? cli::exit_refused : cli::exit_done;
}

}  // namespace

const cli::Subcommand check_command = {
    .name = "check",
    .summary = "report a document's errors and warnings, building nothing",
    .usage = "Usage: selfdoc check [OPTIONS] IN.TXT|IN.md|-\n",
    .help = help,
    .options = check_options,
    .run = run,
};
