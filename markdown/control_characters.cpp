// SPDX-License-Identifier: MIT
#include "markdown/control_characters.h"

#include "services/ascii.h"
#include "text/transliteration.h"
#include "text/utf8.h"

#include <algorithm>
#include <span>
#include <vector>

namespace markdown {
namespace {

// A byte that is a control character on its own; the others (U+0080 and
// up) pass into HTML, where the reading of its text gives them way.
bool is_control_byte(char byte) {
    return static_cast<uint8_t>(byte) < ascii::first_printable && text::is_stray_control(static_cast<uint8_t>(byte));
}

// A line's characters, each with where its bytes start.
struct Character {
    std::size_t at;
    char32_t character;
};

std::vector<Character> characters_of(std::string_view line) {
    std::vector<Character> characters;
    const auto* bytes = reinterpret_cast<const uint8_t*>(line.data());
    for (std::size_t at = 0; at < line.size();) {
        const auto decoded = text::decode_utf8(std::span(bytes + at, line.size() - at));
        characters.push_back({at, decoded ? decoded->character : U'\uFFFD'});
        at += decoded ? decoded->length : 1;
    }
    return characters;
}

void space_line(std::string& text, std::size_t start, std::size_t end) {
    const std::string_view line = std::string_view(text).substr(start, end - start);
    bool only_controls = true;
    for (const char byte : line) only_controls = only_controls && (is_control_byte(byte) || ascii::is_line_space(byte));
    if (only_controls) {
        for (std::size_t at = start; at < end; ++at)
            if (is_control_byte(text[at])) text[at] = ' ';
        return;
    }
    const std::vector<Character> characters = characters_of(line);
    for (std::size_t first = 0; first < characters.size();) {
        if (!text::is_stray_control(characters[first].character)) {
            ++first;
            continue;
        }
        std::size_t last = first;
        while (last < characters.size() && text::is_stray_control(characters[last].character)) ++last;
        const char32_t before = first > 0 ? characters[first - 1].character : U'\n';
        const char32_t after = last < characters.size() ? characters[last].character : U'\n';
        const std::size_t byte = start + characters[first].at;
        if (text::spaced_between(before, after) && is_control_byte(text[byte])) text[byte] = ' ';
        first = last;
    }
}

}  // namespace

std::string with_controls_spaced(std::string_view markdown) {
    std::string text(markdown);
    if (std::ranges::none_of(text, is_control_byte)) return text;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        space_line(text, start, end);
        start = end + 1;
    }
    return text;
}

}  // namespace markdown
