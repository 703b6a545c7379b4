// selfdoc check: the document's diagnostics, as build gives them, and nothing built.
#include "cli/commands.h"
#include "cli/document_options.h"
#include "cli/file_io.h"
#include "authoring/diagnostic_printer.h"
#include "image/viewer_area.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr auto check_options = cli::with_document_options(std::array<cli::OptionSpec, 0>{});

const std::string help =
    "\n"
    "Checks the document IN.TXT as build does, builds nothing, and says what it\n"
    "finds: errors that would stop a build, warnings where the markup will not look\n"
    "as meant (a lost tilde, invisible text, an anchor no key reaches, a line too long\n"
    "to be seen, colours that change as the view scrolls), and the room left in the\n"
    "64 KB segment. A one-line summary follows on stdout: '2 warnings, 0 errors'.\n"
    "\n" +
    cli::document_options_help() +
    "  -h, --help            show this help\n"
    "\n"
    "Exit status: 0 no errors (warnings allowed, unless -Werror), 1 errors or the\n"
    "document cannot be read, 2 wrong usage.\n";

int run(const cli::ParsedOptions& arguments) {
    const fs::path input = arguments.only_operand("no input file", "more than one input file");
    cli::DocumentOptions options = cli::document_options(arguments);
    options.check.room_note = true;
    std::vector<uint8_t> file;
    try {
        file = read_whole_file(input);
    } catch (const std::system_error& error) {
        return cli::report(input, "cannot read: " + error.code().message());
    }
    const authoring::DocumentCheck check = authoring::check_document(file, options.check, viewer_area::bytes().size());
    const cli::DiagnosticCount count = cli::report_diagnostics(input, check, options.colour);
    std::cerr.flush();
    std::cout << authoring::diagnostic_summary(count.warnings, count.errors) << '\n';
    return count.errors > 0 ? cli::exit_refused : cli::exit_done;
}

}  // namespace

const cli::Subcommand check_command = {
    .name = "check",
    .summary = "report a document's errors and warnings, building nothing",
    .usage = "Usage: selfdoc check [OPTIONS] IN.TXT\n",
    .help = help,
    .options = check_options,
    .run = run,
};
