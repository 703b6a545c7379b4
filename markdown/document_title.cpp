// SPDX-License-Identifier: MIT
#include "markdown/document_title.h"

#include "authoring/document_encoding.h"
#include "services/ascii.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace markdown {
namespace {

using authoring::Diagnostic;

constexpr std::string_view title_option = "--title: ";

authoring::SourceText read_utf8(std::string_view text, bool transliterate) {
    return authoring::read_document(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                    {authoring::Encoding::utf8, transliterate});
}

std::string text_of(const authoring::SourceText& read) { return {read.text.begin(), read.text.end()}; }

// An option's text: what it cannot show belongs to no line of the file.
std::string asked_text(const std::string& asked, bool transliterate, std::vector<Diagnostic>& diagnostics) {
    const authoring::SourceText read = read_utf8(asked, transliterate);
    for (Diagnostic diagnostic : read.diagnostics) {
        diagnostic.message = std::string(title_option) + diagnostic.message;
        diagnostic.line = diagnostic.column = 0;
        diagnostics.push_back(std::move(diagnostic));
    }
    return text_of(read);
}

// A front matter value's text: what it cannot show is said at the value.
std::string value_text(const FrontMatterValue& value, bool transliterate, std::vector<Diagnostic>& diagnostics) {
    const authoring::SourceText read = read_utf8(value.text, transliterate);
    for (Diagnostic diagnostic : read.diagnostics) {
        diagnostic.line = value.line;
        diagnostic.column = value.column;
        diagnostics.push_back(std::move(diagnostic));
    }
    return text_of(read);
}

// A heading's text without its images and badges, its spaces single.
std::string title_text(const Runs& runs) {
    std::string text;
    for (const Run& run : runs) {
        if (run.style == Style::image || run.line_break) continue;
        for (const char character : run.text) {
            if (character != ' ' || (!text.empty() && text.back() != ' ')) text += character;
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// "README.md", "readme.zh-CN.md", "Index.markdown": a file named for its folder.
bool names_its_folder(std::string_view stem) {
    std::string name(stem.substr(0, stem.find('.')));
    std::ranges::transform(name, name.begin(), ascii::lower);
    return name == "readme" || name == "index";
}

// The name of a file or a folder, which is no text of the author's: its
// stand-ins go unsaid, and what has none is left out.
std::string name_text(const std::string& name) { return text_of(read_utf8(name, true)); }

// What may stand above the heading that opens the document: a paragraph
// that shows only images and addresses, as a logo or a row of badges and
// their links do, or a centred block of such. One image is enough, where
// the HTML reader sets two or more as one line of their names (html_badges.cpp).
bool only_images_and_addresses(const Block& block) {
    // Centred, as <p align="center"> centres a logo.
    if (block.kind == BlockKind::centred) return std::ranges::all_of(block.children, only_images_and_addresses);
    return block.kind == BlockKind::paragraph && std::ranges::all_of(block.runs, [](const Run& run) {
               return run.line_break || run.style == Style::image || run.style == Style::address || is_all_space(run.text);
           });
}

}  // namespace

DocumentTitle document_title(const TitleSources& sources, const FrontMatter& front, std::vector<Block>& blocks,
                             std::vector<Diagnostic>& diagnostics) {
    DocumentTitle title;
    if (front.description) title.subtitle = value_text(*front.description, sources.transliterate, diagnostics);
    if (sources.asked) {
        title.text = asked_text(*sources.asked, sources.transliterate, diagnostics);
        return title;
    }
    if (front.title && !front.title->text.empty()) {
        title.text = value_text(*front.title, sources.transliterate, diagnostics);
        title.line = front.title->line;
        return title;
    }
    const auto first = std::ranges::find_if(blocks, [](const Block& block) {
        return block.kind == BlockKind::heading && !title_text(block.runs).empty();
    });
    const bool opening = first != blocks.end() && std::all_of(blocks.begin(), first, only_images_and_addresses);
    if (first != blocks.end() && (first->level == 1 || !names_its_folder(sources.file_name) || sources.folder_name.empty())) {
        title.text = title_text(first->runs);
        title.line = first->line;
        if (first->level == 1 || opening) blocks.erase(first);
        return title;
    }
    title.text = name_text(names_its_folder(sources.file_name) && !sources.folder_name.empty() ? sources.folder_name
                                                                                               : sources.file_name);
    return title;
}

}  // namespace markdown
