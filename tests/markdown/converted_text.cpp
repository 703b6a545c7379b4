// SPDX-License-Identifier: MIT
#include "tests/markdown/converted_text.h"

#include "authoring/document_check.h"
#include "authoring/document_encoding.h"
#include "authoring/markup_reading.h"
#include "image/viewer_area.h"

#include <algorithm>
#include <span>

namespace markdown_test {
std::vector<std::string> lines_of(std::string_view text, std::string_view line_end) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(line_end, start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + line_end.size();
    }
    return lines;
}

namespace {

std::vector<std::string> text_lines(const std::vector<uint8_t>& text) {
    return lines_of(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), "\r\n");
}

}  // namespace

std::string shown(const std::vector<uint8_t>& text) {
    std::string lines;
    for (const std::string& line : text_lines(text)) lines += authoring::glyphs_of(line) + "\n";
    return lines;
}

std::string seen(const std::vector<uint8_t>& text) {
    std::string lines;
    for (const std::string& line : text_lines(text)) {
        std::string characters;
        for (const authoring::MarkupForm& form :
             authoring::read_forms(std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()))) {
            if (form.kind == authoring::FormKind::shown) characters += static_cast<char>(form.value);
        }
        lines += authoring::glyphs_of(characters) + "\n";
    }
    return lines;
}

std::string said(const markdown::Conversion& conversion) {
    std::string lines;
    for (const auto& diagnostic : conversion.diagnostics) {
        lines += std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column) + " ";
        if (!diagnostic.kind.empty()) lines += "[" + diagnostic.kind + "] ";
        lines += diagnostic.message + "\n";
    }
    return lines;
}

std::string check_findings(const std::vector<uint8_t>& text) {
    authoring::CheckOptions options;
    options.reading.encoding = authoring::Encoding::cp437;
    std::string findings;
    for (const auto& diagnostic : authoring::check_document(text, options, viewer_area::bytes().size()).diagnostics)
        findings += std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column) + " " + diagnostic.message + "\n";
    return findings;
}

markdown::Conversion converted(std::string_view text, const markdown::ConversionOptions& options) {
    return markdown::convert_markdown(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), options);
}

markdown::Conversion converted(std::string_view text, std::size_t width, std::optional<std::string> title,
                               std::string file_name, std::string folder_name) {
    markdown::ConversionOptions options;
    options.width = width;
    options.theme = markdown::theme_named("dark");
    options.title = std::move(title);
    options.file_name = std::move(file_name);
    options.folder_name = std::move(folder_name);
    return converted(text, options);
}

}  // namespace markdown_test
