// SPDX-License-Identifier: MIT
#include "markdown/html_reader.h"

#include "services/ascii.h"
#include "text/latin_words.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace markdown::html_reading {
namespace {

// Turns the inline content of HTML nodes into runs, stretches of text that each have one style.
// Reader::inline_of() chooses by a node's role what it adds and goes down through
// inline_children() with the style the tag gives; link() adds the address behind a link's text.
// Beneath them the free functions keep the list in shape: add() joins neighbours of one style,
// line_break() adds no break after another, trim() cleans both ends. last_character_ passes from
// one text node to the next, so nodes must be read in document order.
constexpr std::array self_naming_prefixes = {std::string_view("mailto:"), std::string_view("http://"),
                                             std::string_view("https://")};

// The cast matters: a code page 437 byte above 127 may be a negative char, which std::ispunct must
// not be given.
bool is_word_character(char character) { return !ascii::is_space(character) && !std::ispunct(static_cast<unsigned char>(character)); }

// What follows a link's address directly stands a space apart from it: the
// address is the layout's, not the author's text.
void apart_from_an_address(Runs& runs, Style style) {
    if (!runs.empty() && runs.back().link_address) runs.push_back({style, " ", false, false});
}

// A link whose text is its address, as a bare or angle-bracket link is.
bool names_itself(std::string_view text, std::string_view address) {
    if (text == address) return true;
    // The sizes must add up exactly, so a text that is only the tail of an address does not count:
    // behind the 7 bytes of "mailto:", a 12-byte address matches only a 5-byte text.
    return std::ranges::any_of(self_naming_prefixes, [&](std::string_view prefix) {
        return address.size() == prefix.size() + text.size() && address.starts_with(prefix) && address.ends_with(text);
    });
}

}  // namespace

// A run has one style, so styles do not stack: strong replaces emphasis but not the reverse, and
// both give way to code, while code and strikethrough replace whatever is around them.
Style styled(Role role, Style style) {
    switch (role) {
    case Role::strong: return style == Style::plain || style == Style::emphasis ? Style::strong : style;
    case Role::emphasis: return style == Style::plain ? Style::emphasis : style;
    case Role::code: return Style::code;
    case Role::strikethrough: return Style::strikethrough;
    default: return style;
    }
}

void add(Runs& runs, Style style, std::string text) {
    if (text.empty()) return;
    // Neither a break nor a link's address is ever extended, even by text of the same style.
    if (!runs.empty() && !runs.back().line_break && !runs.back().link_address && runs.back().style == style) {
        runs.back().text += text;
        return;
    }
    runs.push_back({style, std::move(text), false});
}

void line_break(Runs& runs) {
    // Nested blocks each ask for a break before and after themselves; dropping the repeats leaves
    // one line end between them.
    if (!runs.empty() && !runs.back().line_break) runs.push_back({Style::plain, "", true});
}

void append(Runs& runs, const Runs& more, std::optional<Style> style) {
    for (const Run& run : more) {
        // These are copied whole: add() would drop a break for its empty text and lose the address
        // flag, and the style given would replace that of a section link.
        if (run.line_break || run.link_address || run.style == Style::section_link) {
            runs.push_back(run);
        } else {
            add(runs, style.value_or(run.style), run.text);
        }
    }
}

void trim(Runs& runs) {
    runs.erase(runs.begin(), std::ranges::find_if(runs, [](const Run& run) { return !run.line_break && !is_all_space(run.text); }));
    while (!runs.empty() && (runs.back().line_break || is_all_space(runs.back().text))) runs.pop_back();
    if (runs.empty()) return;
    std::string& first = runs.front().text;
    first.erase(0, first.find_first_not_of(' '));
    std::string& last = runs.back().text;
    last.erase(last.find_last_not_of(' ') + 1);
}

void Reader::inline_children(const HtmlNode& node, Style style, Runs& runs, const InlineContext& context) {
    for (const HtmlNode& child : node.children) inline_of(child, style, runs, context);
}

void Reader::inline_of(const HtmlNode& node, Style style, Runs& runs, const InlineContext& context) {
    if (node.is_text()) {
        std::string text = cp437(spaced(node.text), node);
        // Set apart from the text of the element before as within one text;
        // a space at the start of a block's text is trimmed.
        if (!runs.empty() && runs.back().line_break) last_character_ = U'\n';
        // The characters compared are those of the UTF-8 source, as the text itself is in code
        // page 437 by now.
        const auto first = text::first_character(node.text);
        if (!text.empty() && first && text::spaced_apart(last_character_, *first)) text.insert(0, " ");
        last_character_ = text::last_character(node.text).value_or(last_character_);
        // A full stop or comma may follow an address directly; a letter or digit would read as
        // part of it.
        if (!text.empty() && is_word_character(text.front())) apart_from_an_address(runs, style);
        add(runs, style, std::move(text));
        return;
    }
    note_names(node);
    const Role role = role_of(node);
    switch (role) {
    case Role::line_break: line_break(runs); return;
    case Role::image: {
        const std::string name = image_name(node);
        if (name.empty()) return;  // an image without alternative text says nothing
        // Without this space in the surrounding style, add() would join two neighbouring images
        // into one run, "[a][b]".
        if (!runs.empty() && !runs.back().line_break && runs.back().style == Style::image) add(runs, style, " ");
        apart_from_an_address(runs, style);
        add(runs, Style::image, "[" + cp437(spaced(name), node) + "]");
        return;
    }
    case Role::link: return link(node, style, runs, context);
    case Role::strong:
    case Role::emphasis:
    case Role::code:
    case Role::strikethrough: return inline_children(node, styled(role, style), runs, context);
    case Role::superscript:
    case Role::subscript:
        // x<sup>2</sup> reads x^2, not x2.
        if (!runs.empty() && !runs.back().line_break && !runs.back().text.empty() &&
            runs.back().text.back() != ' ')
            add(runs, style, role == Role::superscript ? "^" : "_");
        return inline_children(node, style, runs, context);
    default: break;
    }
    if (is_block(role)) {  // a block inside running text, as in a table's cell: its own line
        line_break(runs);
        inline_children(node, style, runs, context);
        line_break(runs);
        return;
    }
    inline_children(node, style, runs, context);
}

void Reader::link(const HtmlNode& node, Style style, Runs& runs, const InlineContext& context) {
    Runs text;
    // The text gets runs of its own, so that the whole of it can be compared with the address
    // before it joins the block's.
    inline_children(node, style, text, context);
    apart_from_an_address(runs, style);
    const std::string* href = node.attribute("href");
    if (!href) return append(runs, text);
    if (href->starts_with('#')) {
        append(runs, text);
        if (context.addresses) section_link(node, std::string_view(*href).substr(1), runs);
        return;
    }
    const std::string address = cp437(spaced(*href), node);
    // A bare link is its address, shown as addresses are; so is a link without text.
    const bool bare = context.addresses && (names_itself(plain_text(text), address) || is_all_space(plain_text(text)));
    // If the address is empty as well, append() adds nothing.
    if (bare && is_all_space(plain_text(text))) text = {{style, address, false, false}};
    append(runs, text, bare ? std::optional(Style::address) : std::nullopt);
    if (!context.addresses || bare || address.empty()) return;
    add(runs, style, " ");
    // The flag keeps this run apart from what follows. In plain text, a link "docs" to guide.md
    // gives the runs "docs " and "guide.md".
    runs.push_back({Style::address, address, false, true});
}

}  // namespace markdown::html_reading
