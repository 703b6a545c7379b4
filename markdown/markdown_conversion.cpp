#include "markdown/markdown_conversion.h"

#include "markdown/markdown_reader.h"

#include <algorithm>
#include <iterator>

namespace markdown {
namespace {

using authoring::Diagnostic;
using authoring::Severity;

// The title in code page 437; what it cannot show is said of the document as a whole.
std::optional<std::string> title_text(const ConversionOptions& options, std::vector<Diagnostic>& diagnostics) {
    if (!options.title) return std::nullopt;
    const authoring::SourceText read = authoring::read_document(
        std::span(reinterpret_cast<const uint8_t*>(options.title->data()), options.title->size()),
        {authoring::Encoding::utf8, options.transliterate});
    for (Diagnostic diagnostic : read.diagnostics) {
        diagnostic.message = "--title: " + diagnostic.message;
        diagnostic.line = diagnostic.column = 0;
        diagnostics.push_back(std::move(diagnostic));
    }
    return std::string(read.text.begin(), read.text.end());
}

}  // namespace

bool Conversion::has_errors() const {
    return std::ranges::any_of(diagnostics, [](const Diagnostic& diagnostic) { return diagnostic.severity == Severity::error; });
}

Conversion convert_markdown(std::span<const uint8_t> file, const ConversionOptions& options) {
    MarkdownDocument document = read_markdown(file, options.transliterate);
    Conversion conversion{std::move(document.source), {}, {}};
    const std::optional<std::string> title = title_text(options, conversion.diagnostics);
    std::ranges::move(document.diagnostics, std::back_inserter(conversion.diagnostics));
    const ScreenLines lines = laid_out(std::move(document.blocks), {options.width, title, options.theme});
    const std::string text = markup_text(lines, options.theme->text);
    conversion.text.assign(text.begin(), text.end());
    return conversion;
}

}  // namespace markdown
