// SPDX-License-Identifier: MIT
#include "cli/key_script_reading.h"

#include "authoring/diagnostic_printer.h"
#include "authoring/document_encoding.h"
#include "cli/command_support.h"
#include "platform/pc/key_script.h"

#include <iostream>
#include <string>

namespace cli {
namespace {

constexpr std::string_view standard_input = "-";

// A script is read no further than a document is, which is far more than any
// script needs, so that an endless input is refused at once.
constexpr InputLimit key_script_limit{largest_input_file, "more than any key script needs"};

// The script read as a document is read, so that a fault's line is quoted as
// the author's editor shows it.
std::optional<std::vector<pc::Key>> parsed(std::span<const uint8_t> script, const std::string& source_name) {
    const authoring::SourceText source = authoring::read_document(script, {});
    const std::string_view text(reinterpret_cast<const char*>(source.text.data()), source.text.size());
    try {
        return pc::parse_key_script(text);
    } catch (const pc::KeyScriptError& error) {
        authoring::DiagnosticPrinter printer(std::cerr, source_name, &source, colour_on_stderr(), stderr_width());
        authoring::Diagnostic fault;
        fault.line = error.line;
        fault.column = source.column(error.line, error.column);
        fault.message = authoring::glyphs_of(error.what());  // the script's bytes are code page 437
        printer.print(fault);
        return std::nullopt;
    }
}

}  // namespace

const std::string_view key_options_help =
    "  -k, --keys SCRIPT      the keys to press, as a key script (below)\n"
    "      --keys-file FILE   the key script in a file; \"-\" reads standard input\n";

static_assert(pc::most_keys == 1'000'000, "the help names the most keys a script presses");
const std::string_view key_script_help =
    "A key script names PC keys in order, apart by spaces or line ends; names are\n"
    "matched without regard to case:\n"
    "  Esc Enter Tab Shift+Tab Backspace Space Up Down Left Right PgUp PgDn\n"
    "  Home End Ins Del\n"
    "  F1 to F12       each also with Shift+, Ctrl+ or Alt+ (Shift+F3)\n"
    "  Ctrl+X          Ctrl with a letter or one of @ [ \\ ] ^ _\n"
    "  Alt+X           Alt with a letter, a digit or a punctuation key\n"
    "  \"text\"          each character typed on the US keyboard; \\\" and \\\\ inside\n"
    "  SS:CC           any key by its scan and character code in hex (3B:00 is F1)\n"
    "  KEY*N           a key or a text N times, 1 to 999 (Down*5, \"ab\"*2)\n"
    "  # ...           a comment, to the end of the line\n"
    "For example: --keys 'F2 PgDn \"f\" \"colour\" Enter'. A script presses at most\n"
    "1000000 keys. A fault in the script is reported with its line and column, and\n"
    "nothing is run.\n";

std::optional<std::vector<pc::Key>> script_keys(const ParsedOptions& arguments) {
    const auto text = arguments.value(keys_option.long_name);
    const auto file = arguments.value(keys_file_option.long_name);
    if (text && file) throw UsageError("--keys and --keys-file: give the keys one way");
    if (text) return parsed({reinterpret_cast<const uint8_t*>(text->data()), text->size()}, "--keys");
    if (!file) return std::vector<pc::Key>{};
    if (*file == standard_input) {
        const auto script = read_standard_input_reported(key_script_limit);
        return script ? parsed(*script, std::string(standard_input_name)) : std::nullopt;
    }
    const auto script = read_reported(*file, key_script_limit);
    return script ? parsed(*script, *file) : std::nullopt;
}

}  // namespace cli
