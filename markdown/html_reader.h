// SPDX-License-Identifier: MIT
// The reader html_blocks() runs (html_blocks.h): one walk of the HTML tree,
// each element read in the role its tag has on a text screen, that makes the
// document's blocks and the runs of their text, and gathers what it finds to
// say. Its jobs, one file each:
//   html_blocks.cpp       the walk: the tags' roles and the blocks they make
//   html_node_text.cpp    a node's text: spaced, its tabs expanded, in code page 437
//   html_inline_runs.cpp  the runs of a block's text: styles, links, images, breaks
//   html_attributes.cpp   what attributes say: numbers, centring, alignment, an image's name
//   html_tables.cpp       <table> as a table, or as lines where it only lays out what it holds
//   html_badges.cpp       a row of badge images as one line of their names
//   html_anchors.cpp      the ids and names a link may lead to, handed to the blocks, and
//                         the links to a section that lead nowhere
#pragma once

#include "authoring/document_encoding.h"
#include "markdown/html_blocks.h"
#include "markdown/html_rendering.h"
#include "markdown/html_tree.h"
#include "markdown/markdown_blocks.h"
#include "markdown/source_place.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace markdown::html_reading {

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

bool is_block(Role role);

// A node's text (html_node_text.cpp).
// Line ends and tabs are spaces in running text.
std::string spaced(std::string_view text);
// A line of code with its tabs as spaces to the next stop, without a CR.
std::string expanded_tabs(std::string_view line);
// The text of a node and all inside it, UTF-8, added to the text.
void text_of(const HtmlNode& node, std::string& text);
// The text of a <pre> and all inside it, each <br> a line end, UTF-8.
void preformatted_text(const HtmlNode& node, std::string& text);

// Runs of text (html_inline_runs.cpp).
// The style a tag gives the text inside it, within text of a style.
Style styled(Role role, Style style);
// Text in a style, joined to the run before when that is of the style.
void add(Runs& runs, Style style, std::string text);
// The runs after the others, those of text in the style given, if one is.
void append(Runs& runs, const Runs& more, std::optional<Style> style = std::nullopt);
void line_break(Runs& runs);
// Without spaces and breaks at either end.
void trim(Runs& runs);

// Attributes (html_attributes.cpp).
// A number written in an attribute, held within low and high.
std::optional<int> number_in(const std::string* text, int low, int high);
bool centred_by_attribute(const HtmlNode& element);
Alignment alignment_of(const HtmlNode& cell);
// An image's name: its alternative text, if it has one.
std::string image_name(const HtmlNode& image);

// Badges (html_badges.cpp): the runs of a badge row as one line of names,
// whatever spaces (&nbsp;) or breaks stand between them.
void as_one_line_of_names(Runs& runs);

struct InlineContext {
    bool addresses = true;  // links show where they lead
};

// A link to a place in the document, and where it stands.
struct SectionLink {
    std::string name;
    SourcePlace place;
};

class Reader {
public:
    Reader(const PlaceMap& places, const authoring::ReadingOptions& reading) : places_(places), reading_(reading) {}

    HtmlBlocks run(const HtmlTree& tree);

private:
    // The walk and its blocks (html_blocks.cpp).
    SourcePlace place(const HtmlNode& node) const;
    Block made(BlockKind kind, const HtmlNode& node) const;
    Role role_of(const HtmlNode& element);
    static std::vector<const HtmlNode*> children_of(const HtmlNode& parent);
    void blocks_of(std::span<const HtmlNode* const> nodes, std::vector<Block>& out);
    bool holds_blocks(const HtmlNode& element);
    void paragraph(std::vector<const HtmlNode*>& nodes, std::vector<Block>& out);
    void block(const HtmlNode& element, Role role, std::vector<Block>& out);
    void quote(const HtmlNode& element, std::vector<Block>& out);
    void holding(const HtmlNode& element, BlockKind kind, std::vector<Block>& out);
    void heading(const HtmlNode& element, std::vector<Block>& out);
    void preformatted(const HtmlNode& element, std::vector<Block>& out);
    void list(const HtmlNode& element, std::vector<Block>& out);
    void centred(const HtmlNode& element, std::vector<Block>& out);
    void notes(const HtmlNode& element, std::vector<Block>& out);
    static void level_notes_headings(std::vector<Block>& blocks);
    static void give_level(std::vector<Block>& blocks, int level);

    // A node's text (html_node_text.cpp).
    std::string cp437(std::string_view utf8, const HtmlNode& node);

    // Runs of text (html_inline_runs.cpp).
    void inline_children(const HtmlNode& node, Style style, Runs& runs, const InlineContext& context);
    void inline_of(const HtmlNode& node, Style style, Runs& runs, const InlineContext& context);
    void link(const HtmlNode& node, Style style, Runs& runs, const InlineContext& context);

    // Tables (html_tables.cpp).
    static void rows_of(const HtmlNode& table, std::vector<const HtmlNode*>& rows, std::vector<const HtmlNode*>& captions);
    Runs cell_runs(const HtmlNode& cell);
    void table(const HtmlNode& element, std::vector<Block>& out);
    bool lays_out(const std::vector<const HtmlNode*>& rows, const Table& table);
    bool only_links(const HtmlNode& node);
    void table_as_text(const HtmlNode& element, const std::vector<const HtmlNode*>& rows, std::vector<Block>& out);
    void rows_as_lines(const std::vector<const HtmlNode*>& rows, std::string_view between, std::vector<Block>& out);

    // Badges (html_badges.cpp).
    bool is_badge_row(std::span<const HtmlNode* const> nodes);
    bool holds_only_images(std::span<const HtmlNode* const> nodes, std::size_t& images);

    // Anchors (html_anchors.cpp).
    void note_names(const HtmlNode& element);
    void push_with_names_met(std::vector<Block>& out, Block block);
    void leave_names_with_the_last_block();
    void section_link(const HtmlNode& link, std::string_view fragment, Runs& runs);
    void warn_of_dangling_links();

    const PlaceMap& places_;
    const authoring::ReadingOptions& reading_;
    HtmlBlocks result_;
    std::set<std::string, std::less<>> warned_;  // the unknown tags said
    char32_t last_character_ = U'\n';         // of the last text read
    std::vector<std::string> names_met_;       // the ids and names met since the last block of the document's own
    std::vector<SectionLink> section_links_;
    Style paragraph_style_ = Style::plain;  // that of the inline tags around the blocks being read
};

}  // namespace markdown::html_reading
