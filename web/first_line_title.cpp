// SPDX-License-Identifier: MIT
#include "web/first_line_title.h"

#include "services/ascii.h"
#include "text/cp437.h"
#include "text/utf8.h"
#include "web/shown_text.h"

#include <algorithm>
#include <vector>

namespace web {
namespace {

// Letters and digits: code page 437's accented Latin letters and Greek ones too.
bool is_word_byte(uint8_t byte) {
    const char character = static_cast<char>(byte);
    return ascii::is_letter(character) || ascii::is_digit(character) || (byte >= 0x80 && byte <= 0xA5) ||
           (byte >= 0xE0 && byte <= 0xEE);
}

// Shades, box drawing and blocks.
bool is_rule_byte(uint8_t byte) { return byte >= 0xB0 && byte <= 0xDF; }

std::string title_of(const std::vector<uint8_t>& line) {
    const auto first = std::ranges::find_if(line, is_word_byte);
    const auto last = std::ranges::find_if(line.rbegin(), line.rend(), is_word_byte).base();
    std::vector<std::vector<uint8_t>> words{{}};
    for (auto at = first; at < last; ++at) {
        if (*at == ' ' || is_rule_byte(*at)) {
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back().push_back(*at);
        }
    }
    const bool spaced_out =
        words.size() > 2 && std::ranges::all_of(words, [](const std::vector<uint8_t>& word) { return word.size() == 1; });
    std::string title;
    for (const std::vector<uint8_t>& word : words) {
        if (!title.empty() && !spaced_out) title += ' ';
        for (const uint8_t byte : word) text::append_utf8(title, text::cp437_glyph(byte));
    }
    return title;
}

}  // namespace

std::string first_line_of_words(std::span<const uint8_t> text) {
    const std::vector<TextCut> cuts = markup_cuts(text);
    auto cut = cuts.begin();
    std::vector<uint8_t> line;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (cut != cuts.end() && at == cut->place) {
            at += cut++->length - 1;
        } else if (at == text.size() || text[at] == '\n') {
            if (std::ranges::any_of(line, is_word_byte)) return title_of(line);
            line.clear();
        } else if (text[at] != '\r') {
            line.push_back(text[at]);
        }
    }
    return "";
}

}  // namespace web
