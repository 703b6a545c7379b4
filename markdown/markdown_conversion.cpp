// SPDX-License-Identifier: MIT
#include "markdown/markdown_conversion.h"

#include "markdown/document_title.h"
#include "markdown/front_matter.h"
#include "markdown/markdown_reader.h"
#include "text/latin_words.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace markdown {
namespace {

using authoring::Diagnostic;
using authoring::Severity;

ConvertedText text_of(const ScreenLines& lines, const Theme& theme) {
    const std::string text = markup_text(lines, theme.text);
    ConvertedText converted{{text.begin(), text.end()}, {}};
    for (const ScreenLine& line : lines) converted.source_lines.push_back(line.source_line);
    return converted;
}

}  // namespace

bool Conversion::has_errors() const {
    return std::ranges::any_of(diagnostics, [](const Diagnostic& diagnostic) { return diagnostic.severity == Severity::error; });
}

Conversion convert_markdown(std::span<const uint8_t> file, const ConversionOptions& options) {
    const FrontMatter front = front_matter(file);
    text::LatinWords latin_words;  // one file's, for each of its readings
    const authoring::ReadingOptions reading =
        markdown_reading({.transliterate = options.transliterate, .latin_words = &latin_words});
    Conversion conversion;
    std::optional<authoring::SourceText> blanked;
    MarkdownDocument document = read_markdown(
        front.blanked, reading,
        [&]() -> const authoring::SourceText& {
            // Quoted as written, front matter and all.
            conversion.source = authoring::read_document(file, reading);
            // Where nothing is said of the front matter's lines, it holds no
            // character that needs saying, which would be said first there:
            // what is said of the file is what is said of it blanked.
            const bool front_said = std::ranges::any_of(conversion.source.diagnostics, [&](const Diagnostic& diagnostic) {
                return diagnostic.line >= 1 && diagnostic.line <= front.lines;
            });
            if (!front_said) return conversion.source;
            blanked = authoring::read_document(front.blanked, reading);
            return *blanked;
        },
        options.keep_html);
    blanked.reset();  // before the layout, which is large
    const DocumentTitle title = document_title({options.title, options.file_name, options.folder_name, options.transliterate}, front,
                                               document.blocks, conversion.diagnostics);
    conversion.title = title.text;
    conversion.html = std::move(document.html);
    std::ranges::move(document.diagnostics, std::back_inserter(conversion.diagnostics));
    std::ranges::stable_sort(conversion.diagnostics, {}, [](const Diagnostic& diagnostic) {
        return std::pair(diagnostic.line, diagnostic.column);
    });

    const LayoutOptions layout{options.width, options.theme};
    TitleFrame frame{title.text, {}, title.line};
    if (!title.text.empty() && !title.subtitle.empty()) frame.below.push_back(title.subtitle);
    const SectionTargets targets(document.blocks);
    conversion.whole = text_of(laid_out(laid_out_blocks(document.blocks, layout, {&targets}), frame, layout), *options.theme);
    if (options.split && authoring::room_taken(conversion.whole.text) > options.split->room) {
        for (const ScreenLines& volume : volumes_of(document.blocks, targets, frame, layout, *options.split))
            conversion.volumes.push_back(text_of(volume, *options.theme));
    }
    return conversion;
}

}  // namespace markdown
