// SPDX-License-Identifier: MIT
#include "markdown/html_reader.h"

#include "services/ascii.h"

#include <algorithm>
#include <charconv>

namespace markdown::html_reading {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), ascii::lower);
    return out;
}

}  // namespace

std::optional<int> number_in(const std::string* text, int low, int high) {
    if (!text) return std::nullopt;
    const auto first = std::ranges::find_if_not(*text, ascii::is_blank);
    if (first == text->end()) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(&*first, text->data() + text->size(), value);
    if (error == std::errc::result_out_of_range) return value < 0 ? low : high;
    if (error != std::errc()) return std::nullopt;
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

bool centred_by_attribute(const HtmlNode& element) {
    const std::string* align = element.attribute("align");
    if (align && lower(*align) == "center") return true;
    const std::string* style = element.attribute("style");
    if (!style) return false;
    std::string declarations = lower(*style);
    std::erase_if(declarations, ascii::is_space);
    return declarations.find("text-align:center") != std::string::npos;
}

Alignment alignment_of(const HtmlNode& cell) {
    const std::string* align = cell.attribute("align");
    std::string value = align ? lower(*align) : "";
    if (const std::string* style = cell.attribute("style"); style && value.empty()) {
        std::string declarations = lower(*style);
        std::erase_if(declarations, ascii::is_space);
        const std::size_t at = declarations.find("text-align:");
        if (at != std::string::npos) value = declarations.substr(at + 11, declarations.find(';', at) - at - 11);
    }
    return value == "center" ? Alignment::centre : value == "right" ? Alignment::right : Alignment::left;
}

std::string image_name(const HtmlNode& image) {
    const std::string* alternative = image.attribute("alt");
    return alternative && !is_all_space(*alternative) ? *alternative : "";
}

}  // namespace markdown::html_reading
