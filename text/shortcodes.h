// SPDX-License-Identifier: MIT
// Emoji shortcodes as Markdown authors write them (":rocket:", ":+1:"), read
// as the emoji they name.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The UTF-8 text with each shortcode it knows replaced by its emoji; any other
// text between colons stays as it is. A shortcode is known when it is one of
// the common names that differ from Unicode's (":tada:", ":warning:",
// ":white_check_mark:", about a hundred) or an emoji's own Unicode name in
// lower case with underscores (":rocket:", ":electric_light_bulb:").
std::string with_shortcode_emoji(std::string_view utf8);

}  // namespace text
