// SPDX-License-Identifier: MIT
#include "markdown/html_blocks.h"

#include "authoring/document_encoding.h"
#include "markdown/section_links.h"
#include "services/ascii.h"
#include "text/character_names.h"
#include "text/latin_words.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace markdown {
namespace {

using authoring::Severity;

constexpr int tab_stop = 4;
constexpr int most_span = 1000;        // columns or rows a table cell may span
constexpr int largest_start = 999999999;  // of a list, as Markdown allows
constexpr std::size_t fewest_badges = 2;
constexpr std::string_view no_break_space = "\xC2\xA0";
constexpr char cp437_no_break_space = '\xFF';
constexpr int notes_level_unless_others = 2;
constexpr std::string_view notes_heading = "Notes";
constexpr std::array self_naming_prefixes = {std::string_view("mailto:"), std::string_view("http://"),
                                             std::string_view("https://")};

// What a tag is on a text screen.
enum class Role : unsigned char {
    container,     // its blocks stand among its parent's: <div>, <section>, <p>, <details>
    heading,
    preformatted,
    quote,
    list,
    item,
    term,          // a bold line: <dt>, <summary>
    definition,    // set in: <dd>
    table,
    table_part,    // read by the table; elsewhere a container
    centre,
    rule,
    line_break,
    link,
    image,
    strong,
    emphasis,
    code,
    strikethrough,
    superscript,
    subscript,
    plain,         // its text as it stands: <span>, <u>, <small>
    silent,        // nothing to show, nothing to say: <meta>, <wbr>
    unknown,       // its text as it stands, with a warning
};

struct Tag {
    std::string_view name;
    Role role;
};

constexpr Tag tags[] = {
    {"a", Role::link},          {"abbr", Role::plain},         {"address", Role::container},
    {"article", Role::container}, {"aside", Role::container},  {"b", Role::strong},
    {"bdi", Role::plain},       {"bdo", Role::plain},          {"big", Role::plain},
    {"blockquote", Role::quote}, {"body", Role::container},    {"br", Role::line_break},
    {"caption", Role::table_part}, {"center", Role::centre},   {"cite", Role::emphasis},
    {"code", Role::code},       {"col", Role::silent},         {"colgroup", Role::silent},
    {"dd", Role::definition},   {"del", Role::strikethrough},  {"details", Role::container},
    {"dfn", Role::emphasis},    {"div", Role::container},      {"dl", Role::container},
    {"dt", Role::term},         {"em", Role::emphasis},        {"figcaption", Role::container},
    {"figure", Role::container}, {"font", Role::plain},        {"footer", Role::container},
    {"h1", Role::heading},      {"h2", Role::heading},         {"h3", Role::heading},
    {"h4", Role::heading},      {"h5", Role::heading},         {"h6", Role::heading},
    {"head", Role::container},  {"header", Role::container},   {"hr", Role::rule},
    {"html", Role::container},  {"i", Role::emphasis},         {"img", Role::image},
    {"ins", Role::plain},       {"kbd", Role::code},           {"li", Role::item},
    {"link", Role::silent},     {"main", Role::container},     {"mark", Role::plain},
    {"meta", Role::silent},     {"nav", Role::container},      {"nobr", Role::plain},
    {"noscript", Role::container}, {"ol", Role::list},         {"p", Role::container},
    {"picture", Role::plain},   {"pre", Role::preformatted},   {"q", Role::plain},
    {"s", Role::strikethrough}, {"samp", Role::code},          {"section", Role::container},
    {"small", Role::plain},     {"source", Role::silent},      {"span", Role::plain},
    {"strike", Role::strikethrough}, {"strong", Role::strong}, {"sub", Role::subscript},
    {"summary", Role::term},    {"sup", Role::superscript},    {"table", Role::table},
    {"tbody", Role::table_part}, {"td", Role::table_part},     {"tfoot", Role::table_part},
    {"th", Role::table_part},   {"thead", Role::table_part},   {"time", Role::plain},
    {"title", Role::container}, {"tr", Role::table_part},      {"tt", Role::code},
    {"u", Role::plain},         {"ul", Role::list},            {"var", Role::emphasis},
    {"wbr", Role::silent},
};

bool is_block(Role role) {
    switch (role) {
    case Role::container:
    case Role::heading:
    case Role::preformatted:
    case Role::quote:
    case Role::list:
    case Role::item:
    case Role::term:
    case Role::definition:
    case Role::table:
    case Role::table_part:
    case Role::centre:
    case Role::rule: return true;
    default: return false;
    }
}

// Line ends and tabs are spaces in running text.
std::string spaced(std::string_view text) {
    std::string out(text);
    std::ranges::replace_if(out, ascii::is_space, ' ');
    return out;
}

std::string expanded_tabs(std::string_view line) {
    std::string out;
    for (const char byte : line) {
        if (byte == '\t') {
            out.append(tab_stop - out.size() % tab_stop, ' ');
        } else if (byte != '\r') {
            out += byte;
        }
    }
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), ascii::lower);
    return out;
}

std::optional<int> number_in(const std::string* text, int low, int high) {
    if (!text) return std::nullopt;
    const auto first = std::ranges::find_if_not(*text, ascii::is_blank);
    if (first == text->end()) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(&*first, text->data() + text->size(), value);
    if (error == std::errc::result_out_of_range) return value < 0 ? low : high;
    if (error != std::errc()) return std::nullopt;
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

void add(Runs& runs, Style style, std::string text) {
    if (text.empty()) return;
    if (!runs.empty() && !runs.back().line_break && !runs.back().link_address && runs.back().style == style) {
        runs.back().text += text;
        return;
    }
    runs.push_back({style, std::move(text), false});
}

bool is_word_character(char character) { return !ascii::is_space(character) && !std::ispunct(static_cast<unsigned char>(character)); }

// What follows a link's address directly stands a space apart from it: the
// address is the layout's, not the author's text.
void apart_from_an_address(Runs& runs, Style style) {
    if (!runs.empty() && runs.back().link_address) runs.push_back({style, " ", false, false});
}

void line_break(Runs& runs) {
    if (!runs.empty() && !runs.back().line_break) runs.push_back({Style::plain, "", true});
}

void append(Runs& runs, const Runs& more) {
    for (const Run& run : more) {
        if (run.line_break || run.link_address || run.style == Style::section_link) {
            runs.push_back(run);
        } else {
            add(runs, run.style, run.text);
        }
    }
}

// Without spaces and breaks at either end.
void trim(Runs& runs) {
    runs.erase(runs.begin(), std::ranges::find_if(runs, [](const Run& run) { return !run.line_break && !is_all_space(run.text); }));
    while (!runs.empty() && (runs.back().line_break || is_all_space(runs.back().text))) runs.pop_back();
    if (runs.empty()) return;
    std::string& first = runs.front().text;
    first.erase(0, first.find_first_not_of(' '));
    std::string& last = runs.back().text;
    last.erase(last.find_last_not_of(' ') + 1);
}

// A link whose text is its address, as a bare or angle-bracket link is.
bool names_itself(std::string_view text, std::string_view address) {
    if (text == address) return true;
    return std::ranges::any_of(self_naming_prefixes, [&](std::string_view prefix) {
        return address.size() == prefix.size() + text.size() && address.starts_with(prefix) && address.ends_with(text);
    });
}

bool centred_by_attribute(const HtmlNode& element) {
    const std::string* align = element.attribute("align");
    if (align && lower(*align) == "center") return true;
    const std::string* style = element.attribute("style");
    if (!style) return false;
    std::string declarations = lower(*style);
    std::erase_if(declarations, ascii::is_space);
    return declarations.find("text-align:center") != std::string::npos;
}

Alignment alignment_of(const HtmlNode& cell) {
    const std::string* align = cell.attribute("align");
    std::string value = align ? lower(*align) : "";
    if (const std::string* style = cell.attribute("style"); style && value.empty()) {
        std::string declarations = lower(*style);
        std::erase_if(declarations, ascii::is_space);
        const std::size_t at = declarations.find("text-align:");
        if (at != std::string::npos) value = declarations.substr(at + 11, declarations.find(';', at) - at - 11);
    }
    return value == "center" ? Alignment::centre : value == "right" ? Alignment::right : Alignment::left;
}

// An image's name: its alternative text, if it has one.
std::string image_name(const HtmlNode& image) {
    const std::string* alternative = image.attribute("alt");
    return alternative && !is_all_space(*alternative) ? *alternative : "";
}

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

// The style a tag gives the text inside it, within text of a style.
Style styled(Role role, Style style) {
    switch (role) {
    case Role::strong: return style == Style::plain || style == Style::emphasis ? Style::strong : style;
    case Role::emphasis: return style == Style::plain ? Style::emphasis : style;
    case Role::code: return Style::code;
    case Role::strikethrough: return Style::strikethrough;
    default: return style;
    }
}

struct InlineContext {
    bool addresses = true;  // links show where they lead
};

// The text of a node and all inside it, UTF-8.
void text_of(const HtmlNode& node, std::string& text) {
    text += node.text;
    for (const HtmlNode& child : node.children) text_of(child, text);
}

// A link to a place in the document, and where it stands.
struct SectionLink {
    std::string name;
    SourcePlace place;
};

class Reader {
public:
    Reader(const PlaceMap& places, const authoring::ReadingOptions& reading) : places_(places), reading_(reading) {}

    HtmlBlocks run(const HtmlTree& tree) {
        for (const std::size_t offset : tree.flattened)
            result_.findings.push_back({places_.place_of(offset), Severity::warning, nesting_kind, nesting_message()});
        blocks_of(children_of(tree.root), result_.blocks);
        // Anchors after the last block are of the last section.
        if (!result_.blocks.empty()) std::ranges::move(names_met_, std::back_inserter(result_.blocks.back().names));
        level_notes_headings(result_.blocks);
        warn_of_dangling_links();
        return std::move(result_);
    }

private:
    SourcePlace place(const HtmlNode& node) const { return places_.place_of(node.offset); }

    Block made(BlockKind kind, const HtmlNode& node) const {
        Block block;
        block.kind = kind;
        block.line = place(node).line;
        return block;
    }

    // The text in code page 437; a character without a glyph is said at the node.
    std::string cp437(std::string_view utf8, const HtmlNode& node) {
        const authoring::SourceText read =
            authoring::read_document(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()), reading_);
        for (const authoring::Diagnostic& diagnostic : read.diagnostics) {
            if (diagnostic.severity == Severity::error)
                result_.glyph_faults.push_back({place(node), Severity::error, "", diagnostic.message});
        }
        std::string text;
        for (const uint8_t byte : read.text) {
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

    Role role_of(const HtmlNode& element) {
        const auto found = std::ranges::find(tags, element.name, &Tag::name);
        if (found != std::end(tags)) return found->role;
        if (warned_.insert(element.name).second)
            result_.findings.push_back({place(element), Severity::warning, html_kind,
                                        "<" + element.name +
                                            "> is a tag the text screen cannot show: it is left out, as GitHub "
                                            "leaves it out, and the text inside it is kept (&lt;" +
                                            element.name + "&gt; shows the tag as text)"});
        return Role::unknown;
    }

    static std::vector<const HtmlNode*> children_of(const HtmlNode& parent) {
        std::vector<const HtmlNode*> children;
        for (const HtmlNode& child : parent.children) children.push_back(&child);
        return children;
    }

    // The ids and names of an element, which a link may lead to.
    void note_names(const HtmlNode& element) {
        for (const char* attribute : {"id", "name"})
            if (const std::string* name = element.attribute(attribute); name && !name->empty()) names_met_.push_back(*name);
    }

    // A block of the document's own takes the names met in it and before it
    // since the block before: those of an anchor alone are the next block's.
    void push(std::vector<Block>& out, Block block) {
        if (&out == &result_.blocks) std::ranges::move(std::exchange(names_met_, {}), std::back_inserter(block.names));
        out.push_back(std::move(block));
    }

    void warn_of_dangling_links() {
        const SectionTargets targets(result_.blocks);
        for (const SectionLink& link : section_links_) {
            if (targets.defines(link.name)) continue;
            std::string shown = link.name;
            std::ranges::replace_if(shown, [](char byte) { return static_cast<uint8_t>(byte) < ascii::first_printable; }, ' ');
            result_.findings.push_back({link.place, Severity::warning, section_link_kind,
                                        "a link to '#" + shown +
                                            "', which no heading or anchor of the document is named: its text is "
                                            "shown alone"});
        }
    }

    // Blocks, with the inline nodes between them gathered into paragraphs.
    // An inline tag around blocks, as <b> around a Markdown list, holds
    // them as a container would, its style on their paragraphs.
    void blocks_of(std::span<const HtmlNode* const> nodes, std::vector<Block>& out) {
        std::vector<const HtmlNode*> inline_nodes;
        for (const HtmlNode* node : nodes) {
            if (!node->is_text()) {
                const Role role = role_of(*node);
                if (is_block(role)) {
                    paragraph(inline_nodes, out);
                    note_names(*node);
                    block(*node, role, out);
                    continue;
                }
                if (role != Role::link && holds_blocks(*node)) {
                    paragraph(inline_nodes, out);
                    note_names(*node);
                    const Style outer = std::exchange(paragraph_style_, styled(role, paragraph_style_));
                    blocks_of(children_of(*node), out);
                    paragraph_style_ = outer;
                    continue;
                }
            }
            inline_nodes.push_back(node);
        }
        paragraph(inline_nodes, out);
    }

    bool holds_blocks(const HtmlNode& element) {
        return std::ranges::any_of(element.children, [&](const HtmlNode& child) {
            return !child.is_text() && (is_block(role_of(child)) || holds_blocks(child));
        });
    }

    // A row of images, linked or not, and nothing else: the badges atop a README.
    bool is_badge_row(std::span<const HtmlNode* const> nodes, std::size_t& images) {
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
            if (!is_badge_row(children_of(*node), images)) return false;
        }
        return true;
    }

    void paragraph(std::vector<const HtmlNode*>& nodes, std::vector<Block>& out) {
        if (nodes.empty()) return;
        std::size_t images = 0;
        const bool badges = is_badge_row(nodes, images) && images >= fewest_badges;
        Block block;
        block.line = place(*nodes.front()).line;
        const InlineContext context{!badges};
        for (const HtmlNode* node : nodes) inline_of(*node, paragraph_style_, block.runs, context);
        nodes.clear();
        if (badges) {  // one line of names, whatever spaces (&nbsp;) or breaks stand between them
            std::erase_if(block.runs, [](const Run& run) { return run.line_break; });
            for (Run& run : block.runs)
                if (run.style != Style::image) std::ranges::replace(run.text, cp437_no_break_space, ' ');
        }
        trim(block.runs);
        // An anchor alone, as <a name="install"></a> before a heading, names the heading.
        if (!block.runs.empty()) push(out, std::move(block));
    }

    void inline_children(const HtmlNode& node, Style style, Runs& runs, const InlineContext& context) {
        for (const HtmlNode& child : node.children) inline_of(child, style, runs, context);
    }

    void inline_of(const HtmlNode& node, Style style, Runs& runs, const InlineContext& context) {
        if (node.is_text()) {
            std::string text = cp437(spaced(node.text), node);
            // Set apart from the text of the element before as within one text;
            // a space at the start of a block's text is trimmed.
            if (!runs.empty() && runs.back().line_break) last_character_ = U'\n';
            const auto first = text::first_character(node.text);
            if (!text.empty() && first && text::spaced_apart(last_character_, *first)) text.insert(0, " ");
            last_character_ = text::last_character(node.text).value_or(last_character_);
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

    void link(const HtmlNode& node, Style style, Runs& runs, const InlineContext& context) {
        Runs text;
        inline_children(node, style, text, context);
        apart_from_an_address(runs, style);
        const std::string* href = node.attribute("href");
        if (!href) return append(runs, text);
        if (href->starts_with('#')) {
            append(runs, text);
            std::string name = fragment_name(std::string_view(*href).substr(1));
            if (!context.addresses || name.empty()) return;
            section_links_.push_back({name, place(node)});
            std::string utf8;
            text_of(node, utf8);
            const bool self_named = section_name(utf8) == section_name(name);
            runs.push_back({Style::section_link, std::move(name), false, false, self_named});
            return;
        }
        const std::string address = cp437(spaced(*href), node);
        // A bare link is its address, shown as addresses are; so is a link without text.
        const bool bare = context.addresses && (names_itself(plain_text(text), address) || is_all_space(plain_text(text)));
        if (bare && is_all_space(plain_text(text))) text = {{style, address, false, false}};
        for (const Run& run : text) {
            if (run.line_break || run.link_address || run.style == Style::section_link) {
                runs.push_back(run);
            } else {
                add(runs, bare ? Style::address : run.style, run.text);
            }
        }
        if (!context.addresses || bare || address.empty()) return;
        add(runs, style, " ");
        runs.push_back({Style::address, address, false, true});
    }

    void block(const HtmlNode& element, Role role, std::vector<Block>& out) {
        switch (role) {
        case Role::heading: return heading(element, out);
        case Role::preformatted: return preformatted(element, out);
        case Role::quote: return quote(element, out);
        case Role::list: return list(element, out);
        case Role::term: {
            Block term = made(BlockKind::paragraph, element);
            inline_children(element, Style::strong, term.runs, {});
            trim(term.runs);
            if (!term.runs.empty()) push(out, std::move(term));
            return;
        }
        case Role::definition: return holding(element, BlockKind::indented, out);
        case Role::table: return table(element, out);
        case Role::rule: return push(out, made(BlockKind::rule, element));
        case Role::centre: return centred(element, out);
        default: break;
        }
        if (element.attribute("data-notes")) return notes(element, out);
        if (centred_by_attribute(element)) return centred(element, out);
        blocks_of(children_of(element), out);
    }

    // A quote, or one of GitHub's alerts, which has its title even when empty.
    void quote(const HtmlNode& element, std::vector<Block>& out) {
        const std::string* alert = element.attribute("data-alert");
        const auto named = alert ? std::ranges::find(alert_names, *alert, &AlertName::name) : std::end(alert_names);
        if (named == std::end(alert_names)) return holding(element, BlockKind::quote, out);
        Block container = made(BlockKind::quote, element);
        container.alert = named->alert;
        blocks_of(children_of(element), container.children);
        push(out, std::move(container));
    }

    // A container block of the element's blocks, if it holds any.
    void holding(const HtmlNode& element, BlockKind kind, std::vector<Block>& out) {
        Block container = made(kind, element);
        blocks_of(children_of(element), container.children);
        if (!container.children.empty()) push(out, std::move(container));
    }

    void heading(const HtmlNode& element, std::vector<Block>& out) {
        Block heading = made(BlockKind::heading, element);
        heading.level = element.name[1] - '0';
        const InlineContext context{false};
        inline_children(element, Style::plain, heading.runs, context);
        std::ranges::replace_if(heading.runs, [](const Run& run) { return run.line_break; }, Run{Style::plain, " ", false});
        trim(heading.runs);
        // A logo in a heading's tags names no section: it stands as a paragraph.
        if (std::ranges::all_of(heading.runs, [](const Run& run) { return run.style == Style::image || is_all_space(run.text); }))
            heading.kind = BlockKind::paragraph;
        if (!heading.runs.empty()) push(out, std::move(heading));
    }

    static void preformatted_text(const HtmlNode& node, std::string& text) {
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

    void preformatted(const HtmlNode& element, std::vector<Block>& out) {
        std::string utf8;
        preformatted_text(element, utf8);
        if (utf8.starts_with("\r\n")) {  // a line end right after <pre> belongs to the tag
            utf8.erase(0, 2);
        } else if (utf8.starts_with('\n')) {
            utf8.erase(0, 1);
        }
        Block code = made(BlockKind::code, element);
        const std::string text = cp437(utf8, element);
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            code.code_lines.push_back(expanded_tabs(std::string_view(text).substr(start, end - start)));
            start = end + 1;
        }
        push(out, std::move(code));
    }

    void list(const HtmlNode& element, std::vector<Block>& out) {
        Block list = made(BlockKind::list, element);
        list.ordered = element.name == "ol";
        list.start = number_in(element.attribute("start"), 0, largest_start).value_or(1);
        if (const std::string* delimiter = element.attribute("data-delimiter"); delimiter && *delimiter == ")")
            list.delimiter = ')';
        list.tight = element.attribute("data-loose") == nullptr;
        std::vector<const HtmlNode*> stray;  // what stands in the list outside an item: an item of its own
        const auto stray_item = [&] {
            if (std::ranges::all_of(stray, [](const HtmlNode* node) { return node->is_text() && is_all_space(node->text); })) {
                stray.clear();
                return;
            }
            Block item = made(BlockKind::item, *stray.front());
            blocks_of(stray, item.children);
            stray.clear();
            list.children.push_back(std::move(item));
        };
        for (const HtmlNode& child : element.children) {
            if (child.name != "li") {
                stray.push_back(&child);
                continue;
            }
            stray_item();
            Block item = made(BlockKind::item, child);
            if (const std::string* task = child.attribute("data-task")) item.task = *task == "x" ? Task::done : Task::open;
            blocks_of(children_of(child), item.children);
            list.children.push_back(std::move(item));
        }
        stray_item();
        if (!list.children.empty()) push(out, std::move(list));
    }

    // The rows of a table, those of its head, body and foot among them.
    static void rows_of(const HtmlNode& table, std::vector<const HtmlNode*>& rows, std::vector<const HtmlNode*>& captions) {
        for (const HtmlNode& child : table.children) {
            if (child.name == "tr") {
                rows.push_back(&child);
            } else if (child.name == "thead" || child.name == "tbody" || child.name == "tfoot") {
                for (const HtmlNode& row : child.children)
                    if (row.name == "tr") rows.push_back(&row);
            } else if (child.name == "caption") {
                captions.push_back(&child);
            }
        }
    }

    Runs cell_runs(const HtmlNode& cell) {
        Runs runs;
        inline_children(cell, Style::plain, runs, {});
        trim(runs);
        return runs;
    }

    void table(const HtmlNode& element, std::vector<Block>& out) {
        std::vector<const HtmlNode*> rows, captions;
        rows_of(element, rows, captions);
        for (const HtmlNode* caption : captions) blocks_of(children_of(*caption), out);
        Block block = made(BlockKind::table, element);
        std::vector<int> spanned;  // for each column, the rows below still taken by a cell above
        std::size_t cells = 0;
        bool headed = false;
        for (const HtmlNode* row : rows) {
            std::vector<Runs> cells_of_row;
            std::size_t column = 0;
            const auto take_spanned = [&](bool all) {
                for (; column < spanned.size() && (all || spanned[column] > 0); ++column) {
                    if (spanned[column] > 0) --spanned[column];
                    cells_of_row.emplace_back();
                }
            };
            for (const HtmlNode& cell : row->children) {
                if (cell.name != "td" && cell.name != "th") continue;
                headed = headed || cell.name == "th";
                take_spanned(false);
                const auto columns = static_cast<std::size_t>(number_in(cell.attribute("colspan"), 1, most_span).value_or(1));
                const int rows_taken = number_in(cell.attribute("rowspan"), 1, most_span).value_or(1);
                if (cells + cells_of_row.size() + columns > most_table_cells) return table_as_text(element, rows, out);
                if (block.table.rows.empty()) block.table.alignments.push_back(alignment_of(cell));
                // A cell that spans columns puts its text in the first of them.
                cells_of_row.push_back(cell_runs(cell));
                cells_of_row.resize(cells_of_row.size() + columns - 1);
                if (spanned.size() < column + columns) spanned.resize(column + columns);
                std::fill_n(spanned.begin() + static_cast<std::ptrdiff_t>(column), columns, rows_taken - 1);
                column += columns;
            }
            take_spanned(true);
            cells += cells_of_row.size();
            if (cells > most_table_cells) return table_as_text(element, rows, out);
            block.table.rows.push_back(std::move(cells_of_row));
        }
        std::size_t columns = 0;
        for (const auto& row : block.table.rows) columns = std::max(columns, row.size());
        if (columns == 0) return;
        if (columns * block.table.rows.size() > most_table_cells) return table_as_text(element, rows, out);
        if (!headed && lays_out(rows, block.table)) return rows_as_lines(rows, " ", out);
        for (auto& row : block.table.rows) row.resize(columns);
        block.table.alignments.resize(columns, Alignment::left);
        block.table.headed = headed;
        push(out, std::move(block));
    }

    // A table that only lays out what it holds: one row of links, as a bar of
    // them atop a README, or cells of a word each, as a grid of names.
    bool lays_out(const std::vector<const HtmlNode*>& rows, const Table& table) {
        if (rows.size() == 1 && std::ranges::all_of(rows.front()->children, [&](const HtmlNode& cell) { return only_links(cell); }))
            return true;
        return std::ranges::all_of(table.rows, [](const std::vector<Runs>& row) {
            return std::ranges::all_of(row, [](const Runs& cell) {
                std::string text;  // what the cell says, its links' addresses aside
                for (const Run& run : cell) text += run.link_address ? "" : run.line_break ? " " : run.text;
                const std::size_t first = text.find_first_not_of(' ');
                return first == std::string::npos || text.find(' ', first) >= text.find_last_not_of(' ');
            });
        });
    }

    // Whether all the text in a node is that of links, or of images.
    bool only_links(const HtmlNode& node) {
        return std::ranges::all_of(node.children, [&](const HtmlNode& child) {
            if (child.is_text()) return is_all_space(child.text);
            const Role role = role_of(child);
            return role == Role::link || role == Role::image || role == Role::line_break || only_links(child);
        });
    }

    void table_as_text(const HtmlNode& element, const std::vector<const HtmlNode*>& rows, std::vector<Block>& out) {
        result_.findings.push_back({place(element), Severity::warning, input_limit_kind,
                                    "a table of more than " + std::to_string(most_table_cells) +
                                        " cells is more than a document can hold: its rows are shown as text"});
        rows_as_lines(rows, " | ", out);
    }

    // Each row a paragraph of its cells.
    void rows_as_lines(const std::vector<const HtmlNode*>& rows, std::string_view between, std::vector<Block>& out) {
        for (const HtmlNode* row : rows) {
            Block line = made(BlockKind::paragraph, *row);
            for (const HtmlNode& cell : row->children) {
                if (cell.name != "td" && cell.name != "th") continue;
                const Runs runs = cell_runs(cell);
                if (runs.empty()) continue;
                if (!line.runs.empty()) add(line.runs, Style::plain, std::string(between));
                append(line.runs, runs);
            }
            if (!line.runs.empty()) push(out, std::move(line));
        }
    }

    // Centred blocks, but for headings, which stand on their own so that they
    // count as the document's headings.
    void centred(const HtmlNode& element, std::vector<Block>& out) {
        std::vector<Block> inside;
        blocks_of(children_of(element), inside);
        Block group = made(BlockKind::centred, element);
        const auto close_group = [&] {
            if (!group.children.empty()) push(out, std::exchange(group, made(BlockKind::centred, element)));
        };
        for (Block& block : inside) {
            if (block.kind == BlockKind::heading) {
                close_group();
                push(out, std::move(block));
            } else if (block.kind == BlockKind::centred) {
                std::ranges::move(block.children, std::back_inserter(group.children));
            } else {
                if (group.children.empty()) group.line = block.line;
                group.children.push_back(std::move(block));
            }
        }
        close_group();
    }

    void notes(const HtmlNode& element, std::vector<Block>& out) {
        Block heading = made(BlockKind::heading, element);  // levelled at the end
        add(heading.runs, Style::plain, std::string(notes_heading));
        push(out, std::move(heading));
        for (const HtmlNode& child : element.children) {
            const auto number = number_in(child.attribute("data-note"), 1, largest_start);
            if (!number) continue;
            Block note = made(BlockKind::note, child);
            note.start = *number;
            blocks_of(children_of(child), note.children);
            push(out, std::move(note));
        }
    }

    // The notes' heading takes the level of the document's sections: that of
    // its headings after the first, which may be its title.
    static void level_notes_headings(std::vector<Block>& blocks) {
        int level = 0;
        bool first = true;
        for (const Block& block : blocks) {
            if (block.kind != BlockKind::heading || block.level == 0) continue;
            if (!first) level = level == 0 ? block.level : std::min(level, block.level);
            first = false;
        }
        give_level(blocks, level == 0 ? notes_level_unless_others : level);
    }

    static void give_level(std::vector<Block>& blocks, int level) {
        for (Block& block : blocks) {
            if (block.kind == BlockKind::heading && block.level == 0) block.level = level;
            give_level(block.children, level);
        }
    }

    const PlaceMap& places_;
    const authoring::ReadingOptions& reading_;
    HtmlBlocks result_;
    std::set<std::string, std::less<>> warned_;  // the unknown tags said
    char32_t last_character_ = U'\n';         // of the last text read
    std::vector<std::string> names_met_;       // the ids and names met since the last block of the document's own
    std::vector<SectionLink> section_links_;
    Style paragraph_style_ = Style::plain;  // that of the inline tags around the blocks being read
};

}  // namespace

HtmlBlocks html_blocks(const HtmlTree& tree, const PlaceMap& places, const authoring::ReadingOptions& reading) {
    return Reader(places, reading).run(tree);
}

}  // namespace markdown
