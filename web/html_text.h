// SPDX-License-Identifier: MIT
// Text as HTML's text or an attribute's value: the characters that HTML
// reads as its own written as references.
#pragma once

#include <string>
#include <string_view>

namespace web {

inline std::string html_text(std::string_view text) {
    std::string html;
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

}  // namespace web
