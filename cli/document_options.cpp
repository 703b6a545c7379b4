// SPDX-License-Identifier: MIT
#include "cli/document_options.h"

#include "authoring/diagnostic_printer.h"
#include "cli/command_support.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"

#include <algorithm>
#include <iostream>

namespace cli {
namespace {

// Colour when asked for, or as the terminal allows.
bool colour_wanted(const std::optional<std::string>& when) {
    const std::string choice = when.value_or("auto");
    if (choice == "always") return true;
    if (choice == "never") return false;
    if (choice != "auto") throw UsageError("--color takes auto, always or never, not '" + choice + "'");
    return colour_on_stderr();
}

constexpr std::string_view split_note =
    "build, convert and web take --split to make it a set of volumes, each within the room";
constexpr std::string_view written_note = "'selfdoc build --split' makes it a set of volumes, each within the room";
constexpr std::string_view size_kind = "size";

}  // namespace

std::string document_options_help() {
    return "      --encoding E       how the document is read: cp437, utf-8 or auto (the\n"
           "                         default: UTF-8 when the file is valid UTF-8 with a\n"
           "                         character beyond ASCII or opens with a byte-order\n"
           "                         mark, else code page 437, with a warning when UTF-8\n"
           "                         letters stand beside bytes that are not); a UTF-16\n"
           "                         file is refused, named as such\n"
           "      --transliterate    a readable stand-in for each character that code\n"
           "                         page 437 lacks, with a warning: - for an em dash,\n"
           "                         Latin letters for other scripts (Privet; Chinese\n"
           "                         and Japanese as words, keyi shiyong), a look-alike\n"
           "                         glyph or a name for emoji ([rocket]); control\n"
           "                         characters left out, a space between words. A\n"
           "                         Markdown file gets them unasked, its GitHub\n"
           "                         :shortcodes: read as emoji\n"
           "      --no-transliterate each such character an error, in a Markdown file too\n"
           "                         (control characters there still give way)\n"
           "      --color WHEN       colour the diagnostics: auto (on a terminal, unless\n"
           "                         NO_COLOR is set), always or never\n"
           "  -Werror                make every warning an error; -Werror=NAME one kind\n"
           "  -Wno-NAME              say nothing of one kind of warning; -WNAME asks for\n"
           "                         it\n";
}

std::string diagnostics_help() {
    std::string text =
        "Diagnostics go to stderr as FILE:LINE:COL: error: (or warning:, note:) with the\n"
        "line quoted and a caret under the column; columns count characters. A line\n"
        "wider than the terminal (100 columns off a terminal) is cut around the caret.\n"
        "Every error is reported in the file's order: the first 50, then how many more;\n"
        "of each kind of warning the first 20, then how many more. The warnings:\n";
    for (const authoring::WarningKind& kind : authoring::warning_kinds()) {
        std::string name = "  " + std::string(kind.name);
        name.resize(20, ' ');
        text += name + std::string(kind.catches) + (kind.said_unasked ? "" : " (if asked)") + "\n";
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
    if (parsed.has("transliterate") && parsed.has("no-transliterate"))
        throw UsageError("--transliterate and --no-transliterate ask for opposite things");
    options.check.reading.transliterate = parsed.has("transliterate");
    options.markdown_transliterate = !parsed.has("no-transliterate");
    for (const std::string& warning : parsed.values("warning")) {
        if (const auto problem = options.check.warnings.take(warning)) throw UsageError(*problem);
    }
    options.colour = colour_wanted(parsed.value("color"));
    return options;
}

DiagnosticCount report_diagnostics(const std::filesystem::path& file, const authoring::DocumentCheck& check,
                                   bool colour) {
    authoring::DiagnosticPrinter printer(std::cerr, file.string(), &check.source, colour, stderr_width());
    for (const authoring::Diagnostic& diagnostic : check.diagnostics) printer.print(diagnostic);
    printer.finish();
    return {printer.warnings(), printer.errors()};
}

namespace {

std::optional<CheckedFile> checked(const std::filesystem::path& name, const std::optional<std::vector<uint8_t>>& bytes,
                                   const DocumentOptions& options) {
    if (!bytes) return std::nullopt;
    authoring::DocumentCheck check = authoring::check_document(*bytes, options.check, viewer_area::bytes().size());
    size_fault_first(check.diagnostics, check.text, options);
    const DiagnosticCount count = report_diagnostics(name, check, options.colour);
    return CheckedFile{std::move(check), count, {}, {}, {}, {}};
}

}  // namespace

std::optional<CheckedFile> check_file(const std::filesystem::path& file, const DocumentOptions& options) {
    return checked(file, read_reported(file), options);
}

std::optional<CheckedFile> check_standard_input(const DocumentOptions& options) {
    return checked(standard_input_name, read_standard_input_reported(document_limit), options);
}

void size_fault_first(std::vector<authoring::Diagnostic>& diagnostics, std::span<const uint8_t> text,
                      const DocumentOptions& options) {
    const auto fault = image::size_fault(viewer_area::bytes().size(), text);
    if (!fault) return;
    const auto said = std::ranges::find_if(diagnostics, [&](const authoring::Diagnostic& diagnostic) {
        return diagnostic.severity == authoring::Severity::error && diagnostic.message == fault->message;
    });
    if (said == diagnostics.end()) return;
    if (options.too_large_allowed) {
        said->severity = authoring::Severity::warning;
        said->kind = size_kind;
        said->notes.push_back({authoring::Severity::note, 0, 0, "", std::string(written_note), {}});
        auto shown = options.check.warnings.apply(*said);
        if (!shown) {
            diagnostics.erase(said);
            return;
        }
        *said = std::move(*shown);
    } else {
        said->notes.push_back({authoring::Severity::note, 0, 0, "", std::string(split_note), {}});
    }
    std::rotate(diagnostics.begin(), said, said + 1);
}

}  // namespace cli
