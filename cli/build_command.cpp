// selfdoc build: checks a document and writes the DOS program that shows it.
#include "cli/commands.h"
#include "cli/file_io.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr cli::OptionSpec build_options[] = {
    {"output", 'o', "a file name"},
};

constexpr std::string_view help =
    "\n"
    "Makes the self-displaying DOS program that shows the document IN.TXT.\n"
    "\n"
    "  -o, --output OUT.EXE  the program to write (default: IN.TXT's name with the\n"
    "                        extension .EXE, in the same folder)\n"
    "  -h, --help            show this help\n"
    "\n"
    "The document is 8-bit text shown in code page 437. Lines end with CR LF or LF;\n"
    "a missing last line end is added and one 0x1A at the very end is dropped.\n"
    "Tabs and other control bytes are refused, reported as FILE:LINE:COL.\n"
    "OUT.EXE is replaced only by a complete program; on any error it is left as it was.\n"
    "Exit status: 0 written, 1 refused or not written, 2 wrong usage.\n";

int build(const fs::path& input, const fs::path& output) {
    std::vector<uint8_t> program;
    try {
        program = image::make_exe(viewer_area::bytes(), image::prepare_text(read_whole_file(input)));
    } catch (const std::system_error& error) {
        return cli::report(input, "cannot read: " + error.code().message());
    } catch (const image::DocumentError& error) {
        return cli::report(input, error);
    }

    if (const auto problem = cli::unfit_output(input, output)) return cli::report(output, *problem);
    try {
        replace_file(output, program);
    } catch (const std::system_error& error) {
        return cli::report(output, "cannot write: " + error.code().message());
    }
    return cli::exit_done;
}

int run(const cli::ParsedOptions& arguments) {
    const fs::path input = arguments.only_operand("no input file", "more than one input file");
    const auto output = arguments.value("output");
    return build(input, output ? fs::path(*output) : fs::path(input).replace_extension(".EXE"));
}

}  // namespace

const cli::Subcommand build_command = {
    .name = "build",
    .summary = "make the self-displaying DOS program for a document",
    .usage = "Usage: selfdoc build IN.TXT [-o OUT.EXE]\n",
    .help = help,
    .options = build_options,
    .run = run,
};
