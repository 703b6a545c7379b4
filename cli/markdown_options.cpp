// SPDX-License-Identifier: MIT
#include "cli/markdown_options.h"

#include "authoring/diagnostic_printer.h"
#include "cli/command_support.h"
#include "image/viewer_area.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>

namespace cli {
namespace {

using authoring::Diagnostic;

constexpr std::size_t theme_name_column = 35;

DiagnosticCount count_of(const std::vector<Diagnostic>& diagnostics) {
    DiagnosticCount count{0, 0};
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity == authoring::Severity::warning) ++count.warnings;
        if (diagnostic.severity == authoring::Severity::error) ++count.errors;
    }
    return count;
}

// The column of a line's first character that is not blank, where its block starts.
int first_character(const authoring::SourceText& source, int line) {
    if (line < 1 || line > source.line_count()) return 0;
    const std::u32string_view text = source.line(line);
    const std::size_t first = text.find_first_not_of(U" \t");
    return first == std::u32string_view::npos ? 1 : static_cast<int>(first) + 1;
}

// A finding in a text made of the file placed at the Markdown line that its
// line shows; one of the whole text, or of a line that shows none, names the volume it is of.
Diagnostic placed(Diagnostic diagnostic, const markdown::ConvertedText& text, const authoring::SourceText& source,
                  const std::string& volume) {
    const auto index = static_cast<std::size_t>(diagnostic.line - 1);
    diagnostic.line = diagnostic.line > 0 && index < text.source_lines.size() ? text.source_lines[index] : 0;
    diagnostic.column = first_character(source, diagnostic.line);
    if (diagnostic.line == 0 && !volume.empty()) diagnostic.message = volume + ": " + diagnostic.message;
    for (Diagnostic& note : diagnostic.notes) note = placed(std::move(note), text, source, volume);
    return diagnostic;
}

// The file's order, what belongs to the whole document last.
void in_file_order(std::vector<Diagnostic>& diagnostics) {
    std::ranges::stable_sort(diagnostics, {}, [](const Diagnostic& diagnostic) {
        return std::pair(diagnostic.line == 0 ? INT32_MAX : diagnostic.line, diagnostic.column);
    });
}

// What the converted texts (the whole, or each volume) are checked for, as
// any document is, read as the code page 437 they are.
authoring::CheckOptions text_check_options(const DocumentOptions& options) {
    authoring::CheckOptions check = options.check;
    check.reading = {authoring::Encoding::cp437, false};
    return check;
}

}  // namespace

const std::string_view framed_title_help =
    "      --title TEXT       the title framed at the top (default: the front\n"
    "                         matter's title, else the first heading when it\n"
    "                         is of the first level, which then shows only\n"
    "                         there, else a README's folder's name, else the\n"
    "                         first heading, else the file's name; '' for no\n"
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
    const auto bytes =
        read_reported(file, conversion.split || options.too_large_allowed ? split_input_limit : document_limit);
    if (!bytes) return std::nullopt;
    conversion.transliterate = options.markdown_transliterate;
    conversion.file_name = file.stem().string();
    conversion.folder_name = std::filesystem::absolute(file).parent_path().filename().string();
    markdown::Conversion converted = markdown::convert_markdown(*bytes, conversion);

    CheckedFile checked;
    std::vector<Diagnostic>& said = checked.check.diagnostics;
    for (const Diagnostic& diagnostic : converted.diagnostics) {
        if (auto shown = options.check.warnings.apply(diagnostic)) said.push_back(std::move(*shown));
    }
    // With errors, there is no text to check and nothing to build.
    if (count_of(said).errors == 0) {
        const authoring::CheckOptions text_check = text_check_options(options);
        const bool split = !converted.volumes.empty();
        const std::size_t count = converted.volumes.size();
        for (std::size_t index = 0; index < (split ? count : 1); ++index) {
            const markdown::ConvertedText& text = split ? converted.volumes[index] : converted.whole;
            authoring::DocumentCheck check = authoring::check_document(text.text, text_check, viewer_area::bytes().size());
            const std::string volume = split ? conversion.split->name(index + 1, count) : "";
            for (Diagnostic& diagnostic : check.diagnostics)
                said.push_back(placed(std::move(diagnostic), text, converted.source, volume));
            if (split) checked.volumes.push_back(std::move(check.text));
            else checked.check.text = std::move(check.text);
            checked.source_lines.push_back(text.source_lines);
        }
        in_file_order(said);
        if (!split) size_fault_first(said, checked.check.text, options);
    }
    authoring::DiagnosticPrinter printer(std::cerr, file.string(), &converted.source, options.colour, stderr_width());
    for (const Diagnostic& diagnostic : said) printer.print(diagnostic);
    printer.finish();
    checked.count = count_of(said);
    checked.title = std::move(converted.title);
    checked.html = std::move(converted.html);
    return checked;
}

}  // namespace cli
