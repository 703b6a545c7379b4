// SPDX-License-Identifier: MIT
// selfdoc build: checks a document and writes the DOS program that shows it.
#include "cli/commands.h"
#include "cli/document_options.h"
#include "cli/document_reading.h"
#include "cli/dos_program_name.h"
#include "cli/markdown_options.h"
#include "cli/volumes.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr auto build_options = cli::joined_options(std::array{cli::split_option}, cli::markdown_command_options);

const std::string help =
    "\n"
    "Makes the self-displaying DOS program that shows the document IN.TXT, after\n"
    "checking it as 'selfdoc check' does: errors stop the build, warnings do not.\n"
    "A Markdown file, IN.md, is laid out first as 'selfdoc convert' does.\n"
    "\n"
    "  -o, --output OUT.EXE   the program to write (default: IN.TXT's name as DOS\n"
    "                         keeps it, in capitals and cut to 8 characters, with\n"
    "                         the extension .EXE, in the same folder: mydoc.txt\n"
    "                         gives MYDOC.EXE); a name that is not 8.3 is warned of\n" +
    cli::split_help("                         volumes OUT1.EXE, OUT2.EXE, ... (the stem cut so\n"
                    "                         that it and the number fit 8 letters), each within\n"
                    "                         the room, with the title, its part, the contents of\n"
                    "                         its own headings and a line that names the next; a\n"
                    "                         Markdown file is split before a heading, else\n"
                    "                         between two blocks, a document between two lines;\n"
                    "                         one that fits is one program, OUT.EXE\n") +
    cli::document_options_help() + cli::markdown_options_help() +
    "  -h, --help             show this help\n"
    "\n" +
    cli::diagnostics_help() +
    "\n"
    "The document is text shown in code page 437, written in code page 437 or UTF-8.\n"
    "Lines end with CR LF or LF; a missing last line end is added and one 0x1A at\n"
    "the very end is dropped. Tabs and other control bytes are refused.\n"
    "A file larger than any document that fits is refused before it is read whole.\n"
    "OUT.EXE is replaced only by a whole program, which keeps the permission bits\n"
    "of the file it replaces; on any error it is left as it was. The program runs\n"
    "on any PC from the 8088 on, with DOS 2 or later, 64 KB free and an 80-column\n"
    "colour text mode.\n"
    "Exit status: 0 written, 1 document errors or not written, 2 wrong usage.\n";

int build(const fs::path& input, const fs::path& output, const cli::ParsedOptions& arguments) {
    cli::ReadingOptions reading = cli::reading_options(arguments, input);
    if (arguments.has(cli::split_option.long_name)) reading.split = cli::volume_split(output, cli::program_extension);
    const auto checked = cli::check_input(input, reading);
    if (!checked || checked->check.has_errors()) return cli::exit_refused;
    const std::vector<std::span<const uint8_t>> texts = cli::texts_of(*checked);
    const fs::path first = texts.size() == 1 ? output : cli::volume_file(output, 1, texts.size());
    if (!cli::is_dos_file_name(first.filename().string())) {
        cli::warn(first, "not an 8.3 DOS name: DOS cannot run the program under it");
    }
    return cli::write_volumes(input, output, texts, [](std::span<const uint8_t> text) {
        return image::make_exe(viewer_area::bytes(), text);
    });
}

int run(const cli::ParsedOptions& arguments) {
    const fs::path input = arguments.only_operand("no input file", "more than one input file");
    const auto output = arguments.value("output");
    return build(input, output ? fs::path(*output) : input.parent_path() / cli::dos_program_name(input.stem().string()),
                 arguments);
}

}  // namespace

const cli::Subcommand build_command = {
    .name = "build",
    .summary = "make the self-displaying DOS program for a document",
    .usage = "Usage: selfdoc build [OPTIONS] IN.TXT|IN.md [-o OUT.EXE] [--split]\n",
    .help = help,
    .options = build_options,
    .run = run,
};
