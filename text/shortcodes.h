// SPDX-License-Identifier: MIT
// Emoji shortcodes as Markdown authors write them (":rocket:", ":+1:"), read
// as the emoji they name.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The UTF-8 text with each shortcode it knows replaced by its emoji; any other
// text between colons stays as it is. The shortcodes known are GitHub's, and
// only those (":tada:", ":rofl:", ":fr:" for the flag of France): one table,
// made from npm's gemoji package (github_shortcodes/make_table.mjs), looked
// up in logarithmic time, so a text of colons costs no more than its length.
std::string with_shortcode_emoji(std::string_view utf8);

}  // namespace text
