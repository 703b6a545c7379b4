#include "cli/document_options.h"

#include "authoring/diagnostic_printer.h"

#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace cli {
namespace {

// Colour as compilers decide it: asked for, or on a terminal unless NO_COLOR
// says otherwise or the terminal cannot show it.
bool colour_wanted(const std::optional<std::string>& when) {
    const std::string choice = when.value_or("auto");
    if (choice == "always") return true;
    if (choice == "never") return false;
    if (choice != "auto") throw UsageError("--color takes auto, always or never, not '" + choice + "'");
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour && *no_colour) return false;
    const char* terminal = std::getenv("TERM");
    if (terminal && std::string_view(terminal) == "dumb") return false;
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace

std::string document_options_help() {
    std::string text =
        "      --encoding E      how the document is read: cp437, utf-8 or auto (the default:\n"
        "                        UTF-8 when the file is valid UTF-8 with a character beyond\n"
        "                        ASCII or opens with a byte-order mark, else code page 437)\n"
        "      --transliterate   write a well-known stand-in for a character that code page\n"
        "                        437 lacks (- for an em dash, \" for curly quotes), with a warning\n"
        "      --color WHEN      colour the diagnostics: auto (on a terminal, unless NO_COLOR\n"
        "                        is set), always or never\n"
        "  -Werror               make every warning an error; -Werror=NAME one kind\n"
        "  -Wno-NAME             say nothing of one kind of warning; -WNAME says it again\n"
        "\n"
        "Diagnostics go to stderr as FILE:LINE:COL: error: (or warning:, note:) with the\n"
        "line quoted and a caret under the column; columns count characters. Every error\n"
        "is reported, up to 50. The warnings, by NAME:\n";
    for (const authoring::WarningKind& kind : authoring::warning_kinds()) {
        std::string name = "  " + std::string(kind.name);
        name.resize(20, ' ');
        text += name + std::string(kind.catches) + "\n";
    }
    return text;
}

DocumentOptions document_options(const ParsedOptions& parsed) {
    DocumentOptions options;
    if (const auto name = parsed.value("encoding")) {
        const auto encoding = authoring::encoding_named(*name);
        if (!encoding) throw UsageError("--encoding takes cp437, utf-8 or auto, not '" + *name + "'");
        options.check.reading.encoding = *encoding;
    }
    options.check.reading.transliterate = parsed.has("transliterate");
    for (const std::string& warning : parsed.values("warning")) {
        if (const auto problem = options.check.warnings.take(warning)) throw UsageError(*problem);
    }
    options.colour = colour_wanted(parsed.value("color"));
    return options;
}

DiagnosticCount report_diagnostics(const std::filesystem::path& file, const authoring::DocumentCheck& check,
                                   bool colour) {
    authoring::DiagnosticPrinter printer(std::cerr, file.string(), &check.source, colour);
    for (const authoring::Diagnostic& diagnostic : check.diagnostics) printer.print(diagnostic);
    printer.finish();
    return {printer.warnings(), printer.errors()};
}

}  // namespace cli
