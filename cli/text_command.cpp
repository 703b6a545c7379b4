// selfdoc text: the document a program carries, written back out as stored or
// in UTF-8.
#include "authoring/document_encoding.h"
#include "cli/commands.h"
#include "document/document_block.h"
#include "image/stored_document.h"
#include "text/cp437.h"
#include "text/utf8.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr cli::OptionSpec text_options[] = {
    {"output", 'o', "a file name"},
    {"encoding", 0, "cp437 or utf-8"},
};

constexpr std::string_view help =
    "\n"
    "Writes the document that the program FILE.EXE carries: the text byte for\n"
    "byte as the program stores it, colour codes included, with CR LF line ends.\n"
    "Building that text again gives the same program. Any program laid out as\n"
    "selfdoc lays them out is read, whatever the size of its viewer; any other\n"
    "file is refused with what is wrong with it.\n"
    "\n"
    "  -o, --output OUT.TXT   the file to write; \"-\" or none: standard output\n"
    "      --encoding ENC     cp437: the bytes as stored (the default); utf-8:\n"
    "                         each byte as the character its code page 437 glyph\n"
    "                         shows, the line ends kept\n"
    "  -h, --help             show this help\n"
    "\n"
    "OUT.TXT is replaced only by the complete text; on any error it stays as it was.\n"
    "Exit status: 0 written, 1 refused or not written, 2 wrong usage.\n";

// The stored text in UTF-8, as the builder reads it back into the same bytes.
std::vector<uint8_t> in_utf8(std::span<const uint8_t> text) {
    std::string converted;
    for (const uint8_t byte : text) {
        if (byte == line_break::cr || byte == line_break::lf) converted += static_cast<char>(byte);
        else text::append_utf8(converted, text::cp437_glyph(byte));
    }
    return {converted.begin(), converted.end()};
}

authoring::Encoding encoding_given(const cli::ParsedOptions& arguments) {
    const auto name = arguments.value("encoding");
    if (!name) return authoring::Encoding::cp437;
    const auto encoding = authoring::encoding_named(cli::lower_case(*name));
    if (!encoding || *encoding == authoring::Encoding::automatic)
        throw cli::UsageError("--encoding takes cp437 or utf-8, not '" + *name + "'");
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
    if (encoding == authoring::Encoding::utf8) text = in_utf8(text);

    return cli::write_output(program, output ? cli::output_file(*output) : std::nullopt, text);
}

}  // namespace

const cli::Subcommand text_command = {
    .name = "text",
    .summary = "write the document a program carries",
    .usage = "Usage: selfdoc text FILE.EXE [-o OUT.TXT] [--encoding cp437|utf-8]\n",
    .help = help,
    .options = text_options,
    .run = run,
};
