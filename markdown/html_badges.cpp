// SPDX-License-Identifier: MIT
#include "markdown/html_reader.h"

#include <algorithm>

namespace markdown::html_reading {
namespace {

// Two at least: a single image, a logo, keeps its link's address.
constexpr std::size_t fewest_badges = 2;
constexpr std::string_view no_break_space = "\xC2\xA0";
constexpr char cp437_no_break_space = '\xFF';

// A text with its no-break spaces (U+00A0, as &nbsp; and &#160; give them) left out.
std::string without_no_break_spaces(std::string_view utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if (utf8.substr(at, no_break_space.size()) == no_break_space) {
            at += no_break_space.size() - 1;
        } else {
            out += utf8[at];
        }
    }
    return out;
}

}  // namespace

void as_one_line_of_names(Runs& runs) {
    std::erase_if(runs, [](const Run& run) { return run.line_break; });
    for (Run& run : runs)
        if (run.style != Style::image) std::ranges::replace(run.text, cp437_no_break_space, ' ');
}

// A row of images, linked or not, and nothing else: the badges atop a README.
bool Reader::is_badge_row(std::span<const HtmlNode* const> nodes) {
    std::size_t images = 0;
    return holds_only_images(nodes, images) && images >= fewest_badges;
}

// Whether the nodes hold nothing but images, which it counts, the links,
// breaks and plain tags around them, and spaces.
bool Reader::holds_only_images(std::span<const HtmlNode* const> nodes, std::size_t& images) {
    for (const HtmlNode* node : nodes) {
        if (node->is_text()) {
            if (!is_all_space(without_no_break_spaces(node->text))) return false;
            continue;
        }
        const Role role = role_of(*node);
        if (role == Role::image) {
            ++images;
        } else if (role != Role::link && role != Role::line_break && role != Role::plain && role != Role::silent) {
            return false;
        }
        if (!holds_only_images(children_of(*node), images)) return false;
    }
    return true;
}

}  // namespace markdown::html_reading
