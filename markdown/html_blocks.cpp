// SPDX-License-Identifier: MIT
#include "markdown/html_blocks.h"

#include "markdown/html_reader.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace markdown {
namespace html_reading {
namespace {

using authoring::Severity;

constexpr int largest_start = 999999999;  // of a list, as Markdown allows
constexpr int notes_level_unless_others = 2;
constexpr std::string_view notes_heading = "Notes";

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

}  // namespace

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

HtmlBlocks Reader::run(const HtmlTree& tree) {
    for (const std::size_t offset : tree.flattened)
        result_.findings.push_back({places_.place_of(offset), Severity::warning, nesting_kind, nesting_message()});
    blocks_of(children_of(tree.root), result_.blocks);
    leave_names_with_the_last_block();
    level_notes_headings(result_.blocks);
    warn_of_dangling_links();
    return std::move(result_);
}

SourcePlace Reader::place(const HtmlNode& node) const { return places_.place_of(node.offset); }

Block Reader::made(BlockKind kind, const HtmlNode& node) const {
    Block block;
    block.kind = kind;
    block.line = place(node).line;
    return block;
}

Role Reader::role_of(const HtmlNode& element) {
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

std::vector<const HtmlNode*> Reader::children_of(const HtmlNode& parent) {
    std::vector<const HtmlNode*> children;
    for (const HtmlNode& child : parent.children) children.push_back(&child);
    return children;
}

// Blocks, with the inline nodes between them gathered into paragraphs.
// An inline tag around blocks, as <b> around a Markdown list, holds
// them as a container would, its style on their paragraphs.
void Reader::blocks_of(std::span<const HtmlNode* const> nodes, std::vector<Block>& out) {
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

bool Reader::holds_blocks(const HtmlNode& element) {
    return std::ranges::any_of(element.children, [&](const HtmlNode& child) {
        return !child.is_text() && (is_block(role_of(child)) || holds_blocks(child));
    });
}

void Reader::paragraph(std::vector<const HtmlNode*>& nodes, std::vector<Block>& out) {
    if (nodes.empty()) return;
    const bool badges = is_badge_row(nodes);
    Block block;
    block.line = place(*nodes.front()).line;
    const InlineContext context{!badges};
    for (const HtmlNode* node : nodes) inline_of(*node, paragraph_style_, block.runs, context);
    nodes.clear();
    if (badges) as_one_line_of_names(block.runs);
    trim(block.runs);
    // An anchor alone, as <a name="install"></a> before a heading, names the heading.
    if (!block.runs.empty()) push_with_names_met(out, std::move(block));
}

void Reader::block(const HtmlNode& element, Role role, std::vector<Block>& out) {
    switch (role) {
    case Role::heading: return heading(element, out);
    case Role::preformatted: return preformatted(element, out);
    case Role::quote: return quote(element, out);
    case Role::list: return list(element, out);
    case Role::term: {
        Block term = made(BlockKind::paragraph, element);
        inline_children(element, Style::strong, term.runs, {});
        trim(term.runs);
        if (!term.runs.empty()) push_with_names_met(out, std::move(term));
        return;
    }
    case Role::definition: return holding(element, BlockKind::indented, out);
    case Role::table: return table(element, out);
    case Role::rule: return push_with_names_met(out, made(BlockKind::rule, element));
    case Role::centre: return centred(element, out);
    default: break;
    }
    if (element.attribute("data-notes")) return notes(element, out);
    if (centred_by_attribute(element)) return centred(element, out);
    blocks_of(children_of(element), out);
}

// A quote, or one of GitHub's alerts, which has its title even when empty.
void Reader::quote(const HtmlNode& element, std::vector<Block>& out) {
    const std::string* alert = element.attribute("data-alert");
    const auto named = alert ? std::ranges::find(alert_names, *alert, &AlertName::name) : std::end(alert_names);
    if (named == std::end(alert_names)) return holding(element, BlockKind::quote, out);
    Block container = made(BlockKind::quote, element);
    container.alert = named->alert;
    blocks_of(children_of(element), container.children);
    push_with_names_met(out, std::move(container));
}

// A container block of the element's blocks, if it holds any.
void Reader::holding(const HtmlNode& element, BlockKind kind, std::vector<Block>& out) {
    Block container = made(kind, element);
    blocks_of(children_of(element), container.children);
    if (!container.children.empty()) push_with_names_met(out, std::move(container));
}

void Reader::heading(const HtmlNode& element, std::vector<Block>& out) {
    Block heading = made(BlockKind::heading, element);
    heading.level = element.name[1] - '0';
    const InlineContext context{false};
    inline_children(element, Style::plain, heading.runs, context);
    std::ranges::replace_if(heading.runs, [](const Run& run) { return run.line_break; }, Run{Style::plain, " ", false});
    trim(heading.runs);
    // A logo in a heading's tags names no section: it stands as a paragraph.
    if (std::ranges::all_of(heading.runs, [](const Run& run) { return run.style == Style::image || is_all_space(run.text); }))
        heading.kind = BlockKind::paragraph;
    if (!heading.runs.empty()) push_with_names_met(out, std::move(heading));
}

void Reader::preformatted(const HtmlNode& element, std::vector<Block>& out) {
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
    push_with_names_met(out, std::move(code));
}

void Reader::list(const HtmlNode& element, std::vector<Block>& out) {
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
    if (!list.children.empty()) push_with_names_met(out, std::move(list));
}

// Centred blocks, but for headings, which stand on their own so that they
// count as the document's headings.
void Reader::centred(const HtmlNode& element, std::vector<Block>& out) {
    std::vector<Block> inside;
    blocks_of(children_of(element), inside);
    Block group = made(BlockKind::centred, element);
    const auto close_group = [&] {
        if (!group.children.empty()) push_with_names_met(out, std::exchange(group, made(BlockKind::centred, element)));
    };
    for (Block& block : inside) {
        if (block.kind == BlockKind::heading) {
            close_group();
            push_with_names_met(out, std::move(block));
        } else if (block.kind == BlockKind::centred) {
            std::ranges::move(block.children, std::back_inserter(group.children));
        } else {
            if (group.children.empty()) group.line = block.line;
            group.children.push_back(std::move(block));
        }
    }
    close_group();
}

void Reader::notes(const HtmlNode& element, std::vector<Block>& out) {
    Block heading = made(BlockKind::heading, element);  // levelled at the end
    add(heading.runs, Style::plain, std::string(notes_heading));
    push_with_names_met(out, std::move(heading));
    for (const HtmlNode& child : element.children) {
        const auto number = number_in(child.attribute("data-note"), 1, largest_start);
        if (!number) continue;
        Block note = made(BlockKind::note, child);
        note.start = *number;
        blocks_of(children_of(child), note.children);
        push_with_names_met(out, std::move(note));
    }
}

// The notes' heading takes the level of the document's sections: that of
// its headings after the first, which may be its title.
void Reader::level_notes_headings(std::vector<Block>& blocks) {
    int level = 0;
    bool first = true;
    for (const Block& block : blocks) {
        if (block.kind != BlockKind::heading || block.level == 0) continue;
        if (!first) level = level == 0 ? block.level : std::min(level, block.level);
        first = false;
    }
    give_level(blocks, level == 0 ? notes_level_unless_others : level);
}

void Reader::give_level(std::vector<Block>& blocks, int level) {
    for (Block& block : blocks) {
        if (block.kind == BlockKind::heading && block.level == 0) block.level = level;
        give_level(block.children, level);
    }
}

}  // namespace html_reading

HtmlBlocks html_blocks(const HtmlTree& tree, const PlaceMap& places, const authoring::ReadingOptions& reading) {
    return html_reading::Reader(places, reading).run(tree);
}

}  // namespace markdown
