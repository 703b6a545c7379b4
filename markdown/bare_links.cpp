// SPDX-License-Identifier: MIT
#include "markdown/bare_links.h"

#include "services/ascii.h"

#include <array>

namespace markdown {
namespace {

struct Scheme {
    std::string_view written, address_prefix;
};
constexpr std::array schemes = {Scheme{"www.", "http://"}, Scheme{"http://", ""}, Scheme{"https://", ""},
                                Scheme{"ftp://", ""}};
constexpr std::string_view trailing_punctuation = "?!.,:*_~'\"";

bool is_alphanumeric(char character) {
    return ascii::is_letter(character) || ascii::is_digit(character);
}
bool is_domain_character(char character) { return is_alphanumeric(character) || character == '-' || character == '_'; }
bool is_local_character(char character) {
    return is_alphanumeric(character) || character == '.' || character == '-' || character == '_' || character == '+';
}
// Where a www. or scheme link may begin: a word's start, or after an opening mark.
bool may_begin_after(char character) {
    return ascii::is_space(character) || character == '*' || character == '_' || character == '~' || character == '(';
}

bool starts_with_ascii_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii::lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// A domain of one or more parts parted by periods, from the start; its length.
std::size_t domain_length(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && (is_domain_character(text[length]) || text[length] == '.')) ++length;
    while (length > 0 && text[length - 1] == '.') --length;
    return length;
}

// The end of a link's text: up to a space or '<', without the punctuation
// after it and the closing parentheses it does not open.
std::size_t link_end(std::string_view text, std::size_t from) {
    std::size_t end = from;
    std::size_t opened = 0, closed = 0;
    for (; end < text.size() && !ascii::is_space(text[end]) && text[end] != '<'; ++end) {
        opened += text[end] == '(';
        closed += text[end] == ')';
    }
    while (end > from) {
        const char last = text[end - 1];
        if (trailing_punctuation.find(last) != std::string_view::npos) {
            --end;
        } else if (last == ')' && closed > opened) {
            --end;
            --closed;
        } else if (last == ';') {
            std::size_t entity = end - 1;
            while (entity > from && is_alphanumeric(text[entity - 1])) --entity;
            if (entity == end - 1 || entity == from || text[entity - 1] != '&') break;
            end = entity - 1;
        } else {
            break;
        }
    }
    return end;
}

}  // namespace

std::vector<BareLink> bare_links(std::string_view text) {
    std::vector<BareLink> links;
    std::size_t taken = 0;  // the end of the last link
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at == 0 || may_begin_after(text[at - 1])) {
            for (const Scheme& scheme : schemes) {
                if (!starts_with_ascii_case(text.substr(at), scheme.written)) continue;
                const std::size_t domain = at + scheme.written.size();
                if (domain_length(text.substr(domain)) == 0) break;
                const std::size_t end = link_end(text, domain);
                links.push_back({at, end - at, std::string(scheme.address_prefix) + std::string(text.substr(at, end - at))});
                at = taken = end;
                break;
            }
            if (at >= text.size()) break;
        }
        if (text[at] != '@') continue;
        std::size_t local = at;
        while (local > taken && is_local_character(text[local - 1])) --local;
        const std::size_t length = domain_length(text.substr(at + 1));
        const std::string_view domain = text.substr(at + 1, length);
        if (local == at || domain.find('.') == std::string_view::npos || domain.back() == '-' || domain.back() == '_')
            continue;
        links.push_back({local, at + 1 + length - local, "mailto:" + std::string(text.substr(local, at + 1 + length - local))});
        at = taken = at + length;
    }
    return links;
}

}  // namespace markdown
