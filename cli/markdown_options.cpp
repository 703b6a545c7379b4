#include "cli/markdown_options.h"

#include "authoring/diagnostic_printer.h"
#include "cli/command_support.h"
#include "image/viewer_area.h"

#include <charconv>
#include <iostream>

namespace cli {
namespace {

constexpr std::size_t theme_name_column = 35;

// The conversion's diagnostics as the warning options make them, printed.
std::vector<authoring::Diagnostic> report_conversion(const std::filesystem::path& file,
                                                     const markdown::Conversion& conversion,
                                                     const DocumentOptions& options) {
    std::vector<authoring::Diagnostic> said;
    authoring::DiagnosticPrinter printer(std::cerr, file.string(), &conversion.source, options.colour);
    for (const authoring::Diagnostic& diagnostic : conversion.diagnostics) {
        if (auto shown = options.check.warnings.apply(diagnostic)) {
            printer.print(*shown);
            said.push_back(std::move(*shown));
        }
    }
    printer.finish();
    return said;
}

DiagnosticCount count_of(const std::vector<authoring::Diagnostic>& diagnostics) {
    DiagnosticCount count{0, 0};
    for (const authoring::Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity == authoring::Severity::warning) ++count.warnings;
        if (diagnostic.severity == authoring::Severity::error) ++count.errors;
    }
    return count;
}

}  // namespace

const std::string_view framed_title_help =
    "      --title TEXT       the title framed at the top (default: the first\n"
    "                         heading, which then shows only there; '' for no\n"
    "                         title)\n";

std::string markdown_options_help(std::string_view title_help) {
    std::string text = "      --width N          a Markdown file's text set to N columns, " +
                       std::to_string(markdown::narrowest_width) + " to " + std::to_string(markdown::widest_width) +
                       "\n"
                       "                         (default " +
                       std::to_string(markdown::default_width) + ")\n" + std::string(title_help) +
                       "      --theme NAME       the colours (default " +
                       std::string(markdown::default_theme().name) + "), one of:\n";
    for (const markdown::Theme& theme : markdown::themes()) {
        std::string name = "                           " + std::string(theme.name);
        name.resize(theme_name_column, ' ');
        text += name + std::string(theme.description) + "\n";
    }
    return text;
}

bool names_markdown(const std::filesystem::path& file) {
    const std::string extension = lower_case(file.extension().string());
    return extension == ".md" || extension == ".markdown";
}

markdown::ConversionOptions markdown_options(const ParsedOptions& parsed) {
    markdown::ConversionOptions options;
    if (const auto width = parsed.value("width")) {
        std::size_t columns = 0;
        const auto [end, error] = std::from_chars(width->data(), width->data() + width->size(), columns);
        if (error != std::errc() || end != width->data() + width->size() || columns < markdown::narrowest_width ||
            columns > markdown::widest_width)
            throw UsageError("--width takes a number of columns from " + std::to_string(markdown::narrowest_width) +
                             " to " + std::to_string(markdown::widest_width) + ", not '" + *width + "'");
        options.width = columns;
    }
    options.title = parsed.value("title");
    if (const auto name = parsed.value("theme")) {
        options.theme = markdown::theme_named(*name);
        if (!options.theme) {
            std::string known;
            for (const markdown::Theme& theme : markdown::themes())
                known += (known.empty() ? "" : ", ") + std::string(theme.name);
            throw UsageError("--theme takes " + known + ", not '" + *name + "'");
        }
    }
    if (parsed.value("encoding").value_or("utf-8") == "cp437")
        throw UsageError("--encoding cp437 does not go with a Markdown file, which is UTF-8");
    return options;
}

std::optional<CheckedFile> check_markdown_file(const std::filesystem::path& file, const DocumentOptions& options,
                                               markdown::ConversionOptions conversion) {
    const auto bytes = read_reported(file);
    if (!bytes) return std::nullopt;
    conversion.transliterate = options.markdown_transliterate;
    const markdown::Conversion converted = markdown::convert_markdown(*bytes, conversion);
    std::vector<authoring::Diagnostic> said = report_conversion(file, converted, options);
    const DiagnosticCount found = count_of(said);
    if (found.errors > 0) {  // no text to check, nothing to build
        authoring::DocumentCheck failed;
        failed.diagnostics = std::move(said);
        return CheckedFile{std::move(failed), found};
    }

    authoring::CheckOptions text_check = options.check;
    text_check.reading = {authoring::Encoding::cp437, false};
    authoring::DocumentCheck check = authoring::check_document(converted.text, text_check, viewer_area::bytes().size());
    const DiagnosticCount count = report_diagnostics(file.string() + " (converted)", check, options.colour);
    return CheckedFile{std::move(check), {found.warnings + count.warnings, count.errors}};
}

}  // namespace cli
