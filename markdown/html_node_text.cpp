// SPDX-License-Identifier: MIT
#include "markdown/html_reader.h"

#include "services/ascii.h"
#include "text/character_names.h"

#include <algorithm>
#include <cstdint>

namespace markdown::html_reading {
namespace {

using authoring::Severity;

// Gathers the text of HTML nodes, as running text or as code, and turns it from UTF-8 into code
// page 437. text_of() and preformatted_text() collect UTF-8 from a node and all inside it;
// Reader::cp437() converts it and puts what it has to report into result_, at the node's place.
constexpr int tab_stop = 4;

}  // namespace

std::string spaced(std::string_view text) {
    std::string out(text);
    std::ranges::replace_if(out, ascii::is_space, ' ');
    return out;
}

std::string expanded_tabs(std::string_view line) {
    std::string out;
    for (const char byte : line) {
        if (byte == '\t') {
            // The column is the count of bytes written so far, so lines must come one at a time:
            // after 5 bytes a tab adds 4 - 5 % 4 = 3 spaces, at a stop a full 4.
            out.append(tab_stop - out.size() % tab_stop, ' ');
        } else if (byte != '\r') {
            out += byte;
        }
    }
    return out;
}

void text_of(const HtmlNode& node, std::string& text) {
    text += node.text;
    for (const HtmlNode& child : node.children) text_of(child, text);
}

void preformatted_text(const HtmlNode& node, std::string& text) {
    for (const HtmlNode& child : node.children) {
        if (child.is_text()) {
            text += child.text;
        } else if (child.name == "br") {
            text += '\n';
        } else {
            preformatted_text(child, text);
        }
    }
}

// A character without a glyph is said at the node.
std::string Reader::cp437(std::string_view utf8, const HtmlNode& node) {
    const authoring::SourceText read =
        authoring::read_document(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()), reading_);
    for (const authoring::Diagnostic& diagnostic : read.diagnostics) {
        // Diagnostics that are not errors are dropped here.
        if (diagnostic.severity == Severity::error)
            result_.glyph_faults.push_back({place(node), Severity::error, "", diagnostic.message});
    }
    std::string text;
    for (const uint8_t byte : read.text) {
        // Line ends and tabs pass; another control byte is reported and left out, and the rest of
        // the text is kept.
        if (byte < ascii::first_printable && byte != '\n' && byte != '\t') {
            result_.findings.push_back({place(node), Severity::error, "",
                                        text::character_name(byte) +
                                            " is a control character, which a document cannot hold"});
            continue;
        }
        text += static_cast<char>(byte);
    }
    return text;
}

}  // namespace markdown::html_reading
