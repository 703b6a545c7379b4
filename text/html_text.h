// SPDX-License-Identifier: MIT
// Text as HTML's text or as a double-quoted attribute's value: the characters
// that HTML reads as its own written as references. The one escape of every
// writer of HTML.
#pragma once

#include <string>
#include <string_view>

namespace text {

inline std::string html_text(std::string_view text) {
    std::string html;
    html.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        default: html += character;
        }
    }
    return html;
}

}  // namespace text
