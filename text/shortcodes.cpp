// SPDX-License-Identifier: MIT
#include "text/shortcodes.h"

#include "services/ascii.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace text {
namespace {

struct Shortcode {
    std::string_view name;
    std::string_view emoji;  // UTF-8
};

constexpr Shortcode shortcodes[] = {
#include "text/github_shortcodes.inc"
};
static_assert(std::ranges::is_sorted(shortcodes, {}, &Shortcode::name));

constexpr char colon = ':';
constexpr std::size_t longest_shortcode = 64;

bool is_name_byte(char byte) {
    return ascii::is_lower(byte) || ascii::is_digit(byte) || byte == '_' || byte == '+' || byte == '-';
}

std::optional<std::string_view> emoji_named(std::string_view name) {
    const auto found = std::ranges::lower_bound(shortcodes, name, {}, &Shortcode::name);
    if (found != std::end(shortcodes) && found->name == name) return found->emoji;
    return std::nullopt;
}

}  // namespace

std::string with_shortcode_emoji(std::string_view utf8) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t open = utf8.find(colon); open != std::string_view::npos;) {
        std::size_t end = open + 1;
        while (end < utf8.size() && end - open <= longest_shortcode && is_name_byte(utf8[end])) ++end;
        if (end == open + 1 || end >= utf8.size() || utf8[end] != colon) {
            open = utf8.find(colon, end);
            continue;
        }
        const auto emoji = emoji_named(utf8.substr(open + 1, end - open - 1));
        if (!emoji) {  // the closing colon may open the next one
            open = end;
            continue;
        }
        out += utf8.substr(copied, open - copied);
        out += *emoji;
        copied = end + 1;
        open = utf8.find(colon, copied);
    }
    out += utf8.substr(copied);
    return out;
}

}  // namespace text
