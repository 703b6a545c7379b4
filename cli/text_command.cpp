// SPDX-License-Identifier: MIT
// selfdoc text: the document a program carries, written back out in UTF-8 (so
// that build reads it back as the same bytes) or as stored.
#include "authoring/document_encoding.h"
#include "cli/commands.h"
#include "image/stored_document.h"
#include "text/cp437.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr cli::OptionSpec text_options[] = {
    {"output", 'o', "a file name"},
    {"encoding", 0, "utf-8 or cp437"},
};

constexpr std::string_view help =
    "\n"
    "Writes the document that the program FILE.EXE carries, colour codes included,\n"
    "with CR LF line ends. Building that text again with build's default options\n"
    "gives the same program. Any program laid out as selfdoc lays them out is\n"
    "read, whatever the size of its viewer; any other file is refused with what\n"
    "is wrong with it.\n"
    "\n"
    "  -o, --output OUT.TXT   the file to write; \"-\" or none: standard output\n"
    "      --encoding ENC     utf-8 (the default): each byte as the character its\n"
    "                         code page 437 glyph shows, as editors and terminals\n"
    "                         show text; cp437: the bytes as the program stores\n"
    "                         them, for DOS editors (build them with --encoding\n"
    "                         cp437, as a code page 437 text may read as UTF-8)\n"
    "  -h, --help             show this help\n"
    "\n"
    "OUT.TXT is replaced only by the complete text; on any error it stays as it was.\n"
    "Exit status: 0 written, 1 refused or not written, 2 wrong usage.\n";

authoring::Encoding encoding_given(const cli::ParsedOptions& arguments) {
    const auto name = arguments.value("encoding");
    if (!name) return authoring::Encoding::utf8;
    const auto encoding = authoring::encoding_named(cli::lower_case(*name));
    if (!encoding || *encoding == authoring::Encoding::automatic)
        throw cli::UsageError("--encoding takes utf-8 or cp437, not '" + *name + "'");
    return *encoding;
}

int run(const cli::ParsedOptions& arguments) {
    const fs::path program = arguments.only_operand("no program to read", "more than one program");
    const authoring::Encoding encoding = encoding_given(arguments);
    const auto output = arguments.value("output");

    const auto bytes = cli::read_reported(program);
    if (!bytes) return cli::exit_refused;
    std::vector<uint8_t> text;
    try {
        text = image::stored_document_text(*bytes);
    } catch (const image::ImageError& error) {
        return cli::report(program, error.what());
    }
    if (encoding == authoring::Encoding::utf8) {
        const std::string utf8 = text::cp437_text_in_utf8(text);
        text.assign(utf8.begin(), utf8.end());
    }

    return cli::write_output(program, output ? cli::output_file(*output) : std::nullopt, text);
}

}  // namespace

const cli::Subcommand text_command = {
    .name = "text",
    .summary = "write the document a program carries",
    .usage = "Usage: selfdoc text FILE.EXE [-o OUT.TXT] [--encoding utf-8|cp437]\n",
    .help = help,
    .options = text_options,
    .run = run,
};
