// SPDX-License-Identifier: MIT
#include "markdown/html_rendering.h"

#include "markdown/bare_links.h"
#include "markdown/section_links.h"
#include "services/ascii.h"
#include "text/html_text.h"
#include "text/shortcodes.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace markdown {
namespace {

struct IteratorFree {
    void operator()(cmark_iter* iterator) const { cmark_iter_free(iterator); }
};
using Iterator = std::unique_ptr<cmark_iter, IteratorFree>;

bool is_a(cmark_node* node, std::string_view type) { return type == cmark_node_get_type_string(node); }

std::string_view literal_of(cmark_node* node) {
    const char* literal = cmark_node_get_literal(node);
    return literal ? literal : "";
}

// HTML's text, its quotation marks left as they are: only an attribute's
// value needs them as references. The place map counts the HTML's bytes
// from its last mark, so each reference spared keeps right the places that
// follow it on the line, as those of the inline tags written after a quote.
std::string html_text_outside_attributes(std::string_view text) {
    std::string html;
    html.reserve(text.size());
    for (std::size_t start = 0;;) {
        const std::size_t quote = text.find('"', start);
        html += text::html_text(text.substr(start, quote - start));
        if (quote == std::string_view::npos) return html;
        html += '"';
        start = quote + 1;
    }
}

// The containers, which count towards the nesting laid out as the HTML
// tree counts their elements.
bool nests(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_BLOCK_QUOTE:
    case CMARK_NODE_LIST:
    case CMARK_NODE_ITEM:
    case CMARK_NODE_EMPH:
    case CMARK_NODE_STRONG:
    case CMARK_NODE_LINK: return true;
    default: return is_a(node, "strikethrough") || is_a(node, "table");
    }
}

const char* alignment_attribute(uint8_t alignment) {
    switch (alignment) {
    case 'l': return " align=\"left\"";
    case 'c': return " align=\"center\"";
    case 'r': return " align=\"right\"";
    default: return "";
    }
}

class Renderer {
public:
    explicit Renderer(const RenderingOptions& options) : options_(options) {}

    RenderedHtml run(cmark_node* document) {
        cmark_consolidate_text_nodes(document);
        const Iterator iterator(cmark_iter_new(document));
        for (cmark_event_type event; (event = cmark_iter_next(iterator.get())) != CMARK_EVENT_DONE;) {
            cmark_node* node = cmark_iter_get_node(iterator.get());
            if (event == CMARK_EVENT_ENTER) {
                enter(node, iterator.get());
            } else {
                exit(node);
            }
        }
        if (notes_open_) out_ += "</div>\n";
        places_.finish(out_);
        return {std::move(out_), std::move(places_), std::move(findings_)};
    }

private:
    static SourcePlace place_of(cmark_node* node) {
        return {cmark_node_get_start_line(node), std::max(cmark_node_get_start_column(node), 1)};
    }

    void mark(cmark_node* node, int line_offset = 0, int column_offset = 0, bool raw = false) {
        if (cmark_node_get_start_line(node) <= 0) return;  // a node the parser made, such as a soft break
        SourcePlace place = place_of(node);
        place.line += line_offset;
        place.byte_column += column_offset;
        places_.mark(out_.size(), place, place_of(node).byte_column, raw);
    }

    enum class Escape : unsigned char { none, text, attribute };

    // The text, escaped unless it is raw HTML written as such, without the
    // control characters that HTML cannot carry: those that stand for a
    // space are spaces by now (control_characters.h), and the file's reading
    // has said each at its place.
    void text(std::string_view literal, Escape escape = Escape::text) {
        std::string kept;
        kept.reserve(literal.size());
        for (const char character : literal) {
            const auto byte = static_cast<uint8_t>(character);
            if (byte >= ascii::first_printable || ascii::is_space(character)) kept += character;
        }
        switch (escape) {
        case Escape::none: out_ += kept; break;
        case Escape::text: out_ += html_text_outside_attributes(kept); break;
        case Escape::attribute: out_ += text::html_text(kept); break;
        }
    }

    // Text with its bare links made links, outside a link.
    void linked_text(std::string_view literal, cmark_node* node) {
        if (in_link_ > 0 || in_raw_link_ > 0) return text(literal);
        std::size_t done = 0;
        for (const BareLink& link : bare_links(literal)) {
            text(literal.substr(done, link.start - done));
            out_ += "<a href=\"" + text::html_text(link.address) + "\">";
            mark(node, 0, static_cast<int>(link.start));
            text(literal.substr(link.start, link.length));
            out_ += "</a>";
            done = link.start + link.length;
            mark(node, 0, static_cast<int>(done));
        }
        text(literal.substr(done));
    }

    // An <a> of the file's own HTML holds the text after it until its </a>.
    void follow_raw_links(std::string_view html) {
        for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
            const std::string_view tag = html.substr(at + 1, 3);
            const bool closing = tag.starts_with('/');
            const std::string_view name = tag.substr(closing ? 1 : 0);
            if (name.empty() || (name[0] != 'a' && name[0] != 'A')) continue;
            if (name.size() > 1 && name[1] != '>' && !ascii::is_space(name[1])) continue;
            in_raw_link_ = closing ? std::max(in_raw_link_ - 1, 0) : in_raw_link_ + 1;
        }
    }

    void raw_html(cmark_node* node, bool block) {
        if (!block) follow_raw_links(literal_of(node));
        mark(node, 0, 0, !options_.html_as_text);
        if (!options_.html_as_text) return text(literal_of(node), Escape::none);
        if (block) out_ += "<p>";
        text(literal_of(node));
        if (block) out_ += "</p>\n";
    }

    // The text of a node's inlines without markup, read without descending
    // into it: an image's description, its breaks spaces; or a heading's text
    // as GitHub names the heading, its images and breaks left out.
    enum class Inlines : bool { description, heading };
    static std::string text_of(cmark_node* root, Inlines inlines) {
        std::string text;
        const Iterator inside(cmark_iter_new(root));
        for (cmark_event_type event; (event = cmark_iter_next(inside.get())) != CMARK_EVENT_DONE;) {
            cmark_node* node = cmark_iter_get_node(inside.get());
            if (event != CMARK_EVENT_ENTER) continue;
            switch (cmark_node_get_type(node)) {
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE: text += literal_of(node); break;
            case CMARK_NODE_SOFTBREAK:
            case CMARK_NODE_LINEBREAK:
                if (inlines == Inlines::description) text += ' ';
                break;
            case CMARK_NODE_IMAGE:
                if (inlines == Inlines::heading) cmark_iter_reset(inside.get(), node, CMARK_EVENT_EXIT);
                break;
            default: break;
            }
        }
        return text;
    }

    // A quote whose first line is "[!NOTE]" or another of GitHub's alerts:
    // the alert's name, its marker and the line end after it left unwritten.
    std::optional<std::string_view> alert_of(cmark_node* quote) {
        cmark_node* paragraph = cmark_node_first_child(quote);
        if (!paragraph || cmark_node_get_type(paragraph) != CMARK_NODE_PARAGRAPH) return std::nullopt;
        cmark_node* marker = cmark_node_first_child(paragraph);
        if (!marker || cmark_node_get_type(marker) != CMARK_NODE_TEXT) return std::nullopt;
        cmark_node* after = cmark_node_next(marker);
        if (after && cmark_node_get_type(after) != CMARK_NODE_SOFTBREAK && cmark_node_get_type(after) != CMARK_NODE_LINEBREAK)
            return std::nullopt;
        std::string text(literal_of(marker));
        while (!text.empty() && ascii::is_blank(text.back())) text.pop_back();
        std::ranges::transform(text, text.begin(), ascii::lower);
        for (const AlertName& alert : alert_names) {
            if (text != "[!" + std::string(alert.name) + "]") continue;
            unwritten_ = {marker, after};
            return alert.name;
        }
        return std::nullopt;
    }

    void enter(cmark_node* node, cmark_iter* iterator) {
        if (node == unwritten_.first || node == unwritten_.second) return;
        if (nests(node)) {
            const bool written = depth_ < deepest_nesting;
            // Once for each container the deeper ones are laid out flat in.
            if (!written && flat_++ == 0 && flattened_in_ != containers_.back()) {
                findings_.push_back({place_of(node), authoring::Severity::warning, nesting_kind, nesting_message()});
                flattened_in_ = containers_.back();
            }
            if (written) {
                ++depth_;
                containers_.push_back(node);
            }
            written_.push_back(written);
            if (!written) return;
        }
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
            mark(node);
            out_ += "<p>";
            break;
        case CMARK_NODE_HEADING:
            mark(node);
            out_ += "<h" + std::to_string(cmark_node_get_heading_level(node)) + " id=\"" +
                    text::html_text(section_names_.next(text_of(node, Inlines::heading))) + "\">";
            break;
        case CMARK_NODE_BLOCK_QUOTE:
            mark(node);
            out_ += "<blockquote";
            if (const std::optional<std::string_view> alert = alert_of(node))
                out_ += " data-alert=\"" + std::string(*alert) + "\"";
            out_ += ">\n";
            break;
        case CMARK_NODE_LIST: {
            mark(node);
            const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
            out_ += ordered ? "<ol start=\"" + std::to_string(cmark_node_get_list_start(node)) + "\"" : "<ul";
            if (cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM) out_ += " data-delimiter=\")\"";
            if (!cmark_node_get_list_tight(node)) out_ += " data-loose=\"\"";
            out_ += ">\n";
            break;
        }
        case CMARK_NODE_ITEM:
            mark(node);
            out_ += "<li";
            if (is_a(node, "tasklist"))
                out_ += cmark_gfm_extensions_get_tasklist_item_checked(node) ? " data-task=\"x\"" : " data-task=\" \"";
            out_ += ">";
            break;
        case CMARK_NODE_CODE_BLOCK: {
            int fence_length = 0, fence_offset = 0;
            char fence = 0;
            mark(node, cmark_node_get_fenced(node, &fence_length, &fence_offset, &fence) ? 1 : 0);
            out_ += "<pre><code>";
            text(literal_of(node));
            out_ += "</code></pre>\n";
            break;
        }
        case CMARK_NODE_HTML_BLOCK: raw_html(node, true); break;
        case CMARK_NODE_THEMATIC_BREAK:
            mark(node);
            out_ += "<hr>\n";
            break;
        case CMARK_NODE_FOOTNOTE_DEFINITION:
            if (!notes_open_) out_ += "<div data-notes=\"\">\n";
            notes_open_ = true;
            mark(node);
            out_ += "<div data-note=\"" + std::to_string(++notes_) + "\">\n";
            break;
        case CMARK_NODE_TEXT:
            mark(node);
            linked_text(options_.shortcodes ? text::with_shortcode_emoji(literal_of(node)) : std::string(literal_of(node)),
                        node);
            break;
        case CMARK_NODE_SOFTBREAK: out_ += "\n"; break;
        case CMARK_NODE_LINEBREAK: out_ += "<br>\n"; break;
        case CMARK_NODE_CODE:
            mark(node);
            out_ += "<code>";
            text(literal_of(node));
            out_ += "</code>";
            break;
        case CMARK_NODE_HTML_INLINE: raw_html(node, false); break;
        case CMARK_NODE_EMPH: out_ += "<em>"; break;
        case CMARK_NODE_STRONG: out_ += "<strong>"; break;
        case CMARK_NODE_LINK:
            mark(node);
            ++in_link_;
            out_ += "<a href=\"" + text::html_text(cmark_node_get_url(node)) + "\">";
            break;
        case CMARK_NODE_IMAGE:
            mark(node);
            out_ += "<img alt=\"";
            text(text_of(node, Inlines::description), Escape::attribute);
            out_ += "\">";
            cmark_iter_reset(iterator, node, CMARK_EVENT_EXIT);
            break;
        case CMARK_NODE_FOOTNOTE_REFERENCE:
            mark(node);
            out_ += "[" + html_text_outside_attributes(literal_of(node)) + "]";
            break;
        default: enter_extension(node); break;
        }
    }

    void enter_extension(cmark_node* node) {
        if (is_a(node, "strikethrough")) {
            out_ += "<del>";
        } else if (is_a(node, "table")) {
            mark(node);
            alignments_ = cmark_gfm_extensions_get_table_alignments(node);
            columns_ = cmark_gfm_extensions_get_table_columns(node);
            out_ += "<table>\n";
        } else if (is_a(node, "table_header") || is_a(node, "table_row")) {
            mark(node);
            header_row_ = is_a(node, "table_header");
            column_ = 0;
            out_ += "<tr>";
        } else if (is_a(node, "table_cell")) {
            mark(node);
            const uint8_t alignment = alignments_ && column_ < columns_ ? alignments_[column_] : 0;
            out_ += std::string(header_row_ ? "<th" : "<td") + alignment_attribute(alignment) + ">";
        }
    }

    void exit(cmark_node* node) {
        if (nests(node)) {
            const bool written = written_.back();
            written_.pop_back();
            if (!written) {
                --flat_;
                return;
            }
            --depth_;
            containers_.pop_back();
        }
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
            out_ += "</p>\n";
            in_raw_link_ = 0;  // as the paragraph's end closes an <a> left open
            break;
        case CMARK_NODE_HEADING:
            out_ += "</h" + std::to_string(cmark_node_get_heading_level(node)) + ">\n";
            in_raw_link_ = 0;
            break;
        case CMARK_NODE_BLOCK_QUOTE: out_ += "</blockquote>\n"; break;
        case CMARK_NODE_LIST: out_ += cmark_node_get_list_type(node) == CMARK_ORDERED_LIST ? "</ol>\n" : "</ul>\n"; break;
        case CMARK_NODE_ITEM: out_ += "</li>\n"; break;
        case CMARK_NODE_FOOTNOTE_DEFINITION: out_ += "</div>\n"; break;
        case CMARK_NODE_EMPH: out_ += "</em>"; break;
        case CMARK_NODE_STRONG: out_ += "</strong>"; break;
        case CMARK_NODE_LINK:
            --in_link_;
            out_ += "</a>";
            break;
        default:
            if (is_a(node, "strikethrough")) out_ += "</del>";
            if (is_a(node, "table")) out_ += "</table>\n";
            if (is_a(node, "table_header") || is_a(node, "table_row")) out_ += "</tr>\n";
            if (is_a(node, "table_cell")) {
                out_ += header_row_ ? "</th>" : "</td>";
                ++column_;
            }
            break;
        }
    }

    RenderingOptions options_;
    SectionNames section_names_;
    std::pair<cmark_node*, cmark_node*> unwritten_{};  // an alert's marker, and the line end after it
    std::string out_;
    PlaceMap places_;
    std::vector<Finding> findings_;
    std::vector<bool> written_;  // for each nesting container entered, whether its tags are
    int depth_ = 0;              // the nesting containers written around the node
    int flat_ = 0;               // and those laid out flat
    std::vector<cmark_node*> containers_{nullptr};  // the nesting containers written around the node, none first
    cmark_node* flattened_in_ = nullptr;            // the one the last laid out flat was in
    int in_link_ = 0;
    int in_raw_link_ = 0;  // inside an <a> of the file's inline HTML
    bool notes_open_ = false;
    int notes_ = 0;
    const uint8_t* alignments_ = nullptr;
    uint16_t columns_ = 0;
    uint16_t column_ = 0;
    bool header_row_ = false;
};

}  // namespace

void PlaceMap::mark(std::size_t offset, SourcePlace place, int continuation_column, bool raw) {
    marks_.push_back({offset, place, continuation_column, raw});
}

void PlaceMap::finish(std::string_view html) {
    line_starts_ = {0};
    for (std::size_t at = html.find('\n'); at != std::string_view::npos; at = html.find('\n', at + 1))
        line_starts_.push_back(at + 1);
}

std::size_t PlaceMap::line_of(std::size_t offset) const {
    return static_cast<std::size_t>(std::ranges::upper_bound(line_starts_, offset) - line_starts_.begin()) - 1;
}

const PlaceMap::Mark* PlaceMap::mark_at(std::size_t offset) const {
    const auto after = std::ranges::upper_bound(marks_, offset, {}, &Mark::offset);
    return after == marks_.begin() ? nullptr : &*(after - 1);
}

bool PlaceMap::raw_at(std::size_t offset) const {
    const Mark* mark = mark_at(offset);
    return mark && mark->raw;
}

SourcePlace PlaceMap::place_of(std::size_t offset) const {
    const Mark* found = mark_at(offset);
    if (!found) return {};
    const Mark& mark = *found;
    const std::size_t lines = line_of(offset) - line_of(mark.offset);
    if (lines == 0) return {mark.place.line, mark.place.byte_column + static_cast<int>(offset - mark.offset)};
    return {mark.place.line + static_cast<int>(lines),
            mark.continuation_column + static_cast<int>(offset - line_starts_[line_of(offset)])};
}

RenderedHtml rendered_html(cmark_node* document, const RenderingOptions& options) { return Renderer(options).run(document); }

}  // namespace markdown
