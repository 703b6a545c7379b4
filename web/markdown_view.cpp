// SPDX-License-Identifier: MIT
#include "web/markdown_view.h"

#include "markdown/section_links.h"
#include "services/ascii.h"
#include "text/html_text.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>

namespace web {
namespace {

using markdown::HtmlNode;

// What an element becomes in the view: an element of the allow-list (to),
// its content alone (to empty), or nothing (dropped, content and all).
struct Allowed {
    std::string_view from;
    std::string_view to;
    bool block = false;  // begins a line of the page's text: it names that line
};

constexpr std::array allowed = {
    Allowed{"p", "p", true},        Allowed{"h1", "h1", true},     Allowed{"h2", "h2", true},
    Allowed{"h3", "h3", true},      Allowed{"h4", "h4", true},     Allowed{"h5", "h5", true},
    Allowed{"h6", "h6", true},      Allowed{"blockquote", "blockquote", true}, Allowed{"ul", "ul", true},
    Allowed{"ol", "ol", true},      Allowed{"li", "li", true},     Allowed{"dl", "dl", true},
    Allowed{"dt", "dt", true},      Allowed{"dd", "dd", true},     Allowed{"pre", "pre", true},
    Allowed{"hr", "hr", true},      Allowed{"table", "table", true}, Allowed{"thead", "thead"},
    Allowed{"tbody", "tbody"},      Allowed{"tfoot", "tfoot"},     Allowed{"tr", "tr", true},
    Allowed{"th", "th"},            Allowed{"td", "td"},           Allowed{"caption", "caption"},
    Allowed{"div", "div", true},    Allowed{"center", "div", true}, Allowed{"section", "div", true},
    Allowed{"article", "div", true}, Allowed{"details", "div", true}, Allowed{"summary", "p", true},
    Allowed{"figure", "div", true}, Allowed{"figcaption", "p", true}, Allowed{"em", "em"},
    Allowed{"i", "em"},             Allowed{"strong", "strong"},   Allowed{"b", "strong"},
    Allowed{"code", "code"},        Allowed{"kbd", "code"},        Allowed{"samp", "code"},
    Allowed{"tt", "code"},          Allowed{"del", "del"},         Allowed{"s", "del"},
    Allowed{"strike", "del"},       Allowed{"sup", "sup"},         Allowed{"sub", "sub"},
    Allowed{"br", "br"},
};

// Gone with all they hold: what runs, embeds, asks for input or is no text.
using namespace std::string_view_literals;
constexpr std::array dropped = {
    "script"sv, "style"sv,  "template"sv, "iframe"sv, "frame"sv,    "frameset"sv, "object"sv, "embed"sv, "applet"sv,
    "svg"sv,    "math"sv,   "canvas"sv,   "video"sv,  "audio"sv,    "picture"sv,  "map"sv,    "form"sv,  "input"sv,
    "button"sv, "select"sv, "textarea"sv, "noscript"sv, "head"sv,   "title"sv,    "meta"sv,   "link"sv,  "base"sv,
};

constexpr std::array void_elements = {"br"sv, "hr"sv};
// The schemes a link may lead to; a link without one leads to a file beside the page.
constexpr std::array link_schemes = {"http"sv, "https"sv, "mailto"sv, "ftp"sv};
// A footnote's and a task's marks, as the Markdown path writes them.
constexpr std::string_view checked_box = "\u2611 ";
constexpr std::string_view open_box = "\u2610 ";
constexpr std::string_view id_prefix = "section-";
// Where "#top" and "#readme" lead when nothing has those names: the view's
// start, as the program's first page. Every id a name gives has the prefix.
constexpr std::string_view start_id = "view-start";

const Allowed* allowed_as(std::string_view name) {
    const auto* found = std::ranges::find(allowed, name, &Allowed::from);
    return found == allowed.end() ? nullptr : found;
}

bool is_dropped(std::string_view name) { return std::ranges::find(dropped, name) != dropped.end(); }

bool all_digits(std::string_view text) {
    return !text.empty() && text.size() <= 6 && std::ranges::all_of(text, ascii::is_digit);
}

// An address as a browser reads it: tabs and line ends taken out, spaces
// and control characters off its ends.
std::string read_address(std::string_view href) {
    std::string address;
    for (const char character : href)
        if (character != '\t' && character != '\n' && character != '\r') address += character;
    const auto outer = [](char character) { return static_cast<unsigned char>(character) <= ascii::first_printable; };
    while (!address.empty() && outer(address.back())) address.pop_back();
    const auto first = std::ranges::find_if_not(address, outer);
    return {first, address.end()};
}

// Whether an address leads where a link of the view may lead: to a page
// of an allowed scheme, or without a scheme to a file beside the page.
bool leads_outside(std::string_view address) {
    if (address.empty() || std::ranges::any_of(address, [](char c) { return static_cast<unsigned char>(c) < ascii::first_printable; }))
        return false;
    const std::size_t colon = address.find(':');
    const std::size_t path = address.find_first_of("/?#");
    if (colon == std::string_view::npos || (path != std::string_view::npos && path < colon)) return true;
    std::string scheme;
    for (const char character : address.substr(0, colon)) scheme += ascii::lower(character);
    return std::ranges::find(link_schemes, scheme) != link_schemes.end();
}

}  // namespace

// One view: the blocks its text shows, with the names the tree's view gave them.
class MarkdownView::Writer {
public:
    Writer(const MarkdownView& view, std::span<const int> source_lines) : view_(view) {
        // A line shown twice is the contents' entry of a heading first, the
        // heading itself after it: the last run of lines that show it is its own.
        for (std::size_t index = 0; index < source_lines.size(); ++index) {
            const int line = source_lines[index];
            if (line > 0 && (index == 0 || source_lines[index - 1] != line))
                shown_at_.insert_or_assign(line, static_cast<int>(index) + 1);
        }
        // The blocks from the first line the text shows to its last, in part or whole.
        const std::vector<int>& lines = view.block_lines_;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const int first = lines[index];
            const int end = std::max(index + 1 < lines.size() ? lines[index + 1] : first + 1, first + 1);
            included_.push_back(!shown_at_.empty() && first <= shown_at_.rbegin()->first && end > shown_at_.begin()->first);
        }
    }

    std::string html() {
        const std::vector<HtmlNode>& top = view_.tree_.root.children;
        for (std::size_t index = 0; index < top.size(); ++index) {
            if (included_[index]) write(top[index]);
        }
        if (start_linked_) out_.insert(0, "<span id=\"" + std::string(start_id) + "\"></span>");
        return std::move(out_);
    }

private:
    int line_of(const HtmlNode& node) const { return view_.places_.place_of(node.offset).line; }

    // The line of the page's text that shows the node's first line, or the next one shown.
    std::optional<int> shown_line(const HtmlNode& node) const {
        const auto shown = shown_at_.lower_bound(line_of(node));
        if (shown == shown_at_.end()) return std::nullopt;
        return shown->second;
    }

    // As the program finds it; only what this view holds is reached.
    std::optional<std::string> target_of(std::string_view fragment) {
        static const Target start{nullptr, 0};  // stands for the view's start
        const Target* target = view_.targets_.find(markdown::fragment_name(fragment), start);
        if (target == &start) {
            start_linked_ = true;
            return std::string(start_id);
        }
        if (!target || !included_[target->block]) return std::nullopt;
        return *target->id;
    }

    void write_children(const HtmlNode& node) {
        for (const HtmlNode& child : node.children) write(child);
    }

    void write(const HtmlNode& node) {
        if (node.is_text()) {
            out_ += text::html_text(node.text);
            return;
        }
        if (is_dropped(node.name)) return;
        const auto id = view_.element_ids_.find(&node);
        if (node.name == "img") {
            if (const std::string* alternative = node.attribute("alt")) out_ += text::html_text(*alternative);
            return;
        }
        if (node.name == "a") return link(node, id == view_.element_ids_.end() ? nullptr : &id->second);
        const Allowed* as = allowed_as(node.name);
        if (!as) {
            if (id != view_.element_ids_.end()) out_ += "<span id=\"" + text::html_text(id->second) + "\"></span>";
            return write_children(node);
        }
        out_ += "<" + std::string(as->to);
        if (id != view_.element_ids_.end()) out_ += " id=\"" + text::html_text(id->second) + "\"";
        if (as->block) {
            if (const std::optional<int> line = shown_line(node)) out_ += " data-line=\"" + std::to_string(*line) + "\"";
        }
        if (const std::string* start = node.attribute("start"); start && node.name == "ol" && all_digits(*start))
            out_ += " start=\"" + *start + "\"";
        for (const char* span : {"colspan", "rowspan"}) {
            const std::string* value = node.attribute(span);
            if (value && (node.name == "td" || node.name == "th") && all_digits(*value)) out_ += " " + std::string(span) + "=\"" + *value + "\"";
        }
        out_ += ">";
        if (std::ranges::find(void_elements, as->to) != void_elements.end()) return;
        if (const std::string* task = node.attribute("data-task"); task && node.name == "li")
            out_ += *task == " " ? open_box : checked_box;
        if (const std::string* note = node.attribute("data-note"); note && all_digits(*note)) out_ += "[" + *note + "] ";
        if (node.name == "summary") out_ += "<strong>";
        write_children(node);
        if (node.name == "summary") out_ += "</strong>";
        out_ += "</" + std::string(as->to) + ">";
    }

    void link(const HtmlNode& node, const std::string* id) {
        const std::string* href = node.attribute("href");
        const std::string address = href ? read_address(*href) : "";
        std::string opening;
        if (address.starts_with('#')) {
            if (const std::optional<std::string> target = target_of(std::string_view(address).substr(1)))
                opening = "<a href=\"#" + text::html_text(*target) + "\"";
        } else if (leads_outside(address)) {
            opening = "<a href=\"" + text::html_text(address) + "\" target=\"_blank\" rel=\"noopener noreferrer\"";
        }
        if (opening.empty()) {
            if (id) out_ += "<span id=\"" + text::html_text(*id) + "\"></span>";
            return write_children(node);
        }
        if (id) opening += " id=\"" + text::html_text(*id) + "\"";
        out_ += opening + ">";
        write_children(node);
        out_ += "</a>";
    }

    const MarkdownView& view_;
    std::map<int, int> shown_at_;  // a Markdown line to the line of the page's text that shows it
    std::vector<bool> included_;      // for each block of the file, whether the view holds it
    bool start_linked_ = false;
    std::string out_;
};

MarkdownView::MarkdownView(const markdown::HtmlTree& tree, const markdown::PlaceMap& places)
    : tree_(tree), places_(places) {
    const std::vector<HtmlNode>& top = tree.root.children;
    for (std::size_t index = 0; index < top.size(); ++index) {
        block_lines_.push_back(places.place_of(top[index].offset).line);
        name_sections(top[index], index);
    }
}

std::string MarkdownView::html(std::span<const int> source_lines) const { return Writer(*this, source_lines).html(); }

std::string MarkdownView::new_id(const std::string& name) {
    std::string id(id_prefix);
    for (const char character : name) id += static_cast<unsigned char>(character) <= ' ' ? '-' : character;
    return ids_.unique(std::move(id));
}

// Any element by its id or name, as the links of the file may name it: a
// Markdown heading by the id the rendering gives it, GitHub's name for it.
void MarkdownView::name_sections(const HtmlNode& node, std::size_t block) {
    if (node.is_text() || is_dropped(node.name)) return;
    std::vector<std::string> names;
    for (const char* attribute : {"id", "name"}) {
        if (const std::string* value = node.attribute(attribute); value && !value->empty()) names.push_back(*value);
    }
    if (!names.empty()) {
        const std::string& id = element_ids_.emplace(&node, new_id(names.front())).first->second;
        for (const std::string& name : names) targets_.add(name, Target{&id, block});
    }
    for (const HtmlNode& child : node.children) name_sections(child, block);
}

}  // namespace web
