// SPDX-License-Identifier: MIT
// A Markdown document as the screen layout takes it: blocks and the runs of
// their text, already in code page 437, with the styles the author marked.
// Markdown and the HTML written in it give the same records.
#pragma once

#include "services/ascii.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace markdown {

// section_link is a link to a place in the document, after the link's text:
// its text is the name the address gives (UTF-8, "install" of "#install"),
// which the layout makes what tells the reader how to get there; key is the
// colour of a key's name.
enum class Style : unsigned char { plain, emphasis, strong, code, strikethrough, address, image, section_link, key };

// A stretch of text in one style (code page 437 bytes, no line end), or a hard line break.
struct Run {
    Style style = Style::plain;
    std::string text;
    bool line_break = false;
    bool link_address = false;  // a link's address after its text, which a table shows under itself
    bool self_named = false;    // a section link whose text is the name of the section
};

using Runs = std::vector<Run>;

// Text of white space alone, between words and lines as ascii::is_space has
// it: a run's spaces, an HTML text's line ends and tabs too.
inline bool is_all_space(std::string_view text) { return std::ranges::all_of(text, ascii::is_space); }

// The runs' text with no styles, a hard break as a space.
inline std::string plain_text(const Runs& runs) {
    std::string text;
    for (const Run& run : runs) text += run.line_break ? " " : run.text;
    return text;
}

enum class Alignment : unsigned char { left, centre, right };

struct Table {
    std::vector<Alignment> alignments;  // one a column
    std::vector<std::vector<Runs>> rows;  // the header row first, if headed; every row has a cell a column
    bool headed = true;                   // an HTML table without <th> has no header row
};

// centred: its blocks each line centred, as <center> shows them; indented: its
// blocks set in, as a definition (<dd>) is; note: a footnote, its number before it.
enum class BlockKind : unsigned char { paragraph, heading, code, quote, list, item, rule, table, centred, indented, note };

enum class Task : unsigned char { none, open, done };

// GitHub's alerts, a quote opened by "[!NOTE]" and the like: a titled block.
enum class Alert : unsigned char { none, note, tip, important, warning, caution };
inline constexpr std::size_t alert_kinds = 5;

struct AlertName {
    Alert alert;
    std::string_view name;   // as the marker gives it, in any case: "[!NOTE]"
    std::string_view title;  // as the block shows it
};
inline constexpr AlertName alert_names[alert_kinds] = {{Alert::note, "note", "Note"},
                                                       {Alert::tip, "tip", "Tip"},
                                                       {Alert::important, "important", "Important"},
                                                       {Alert::warning, "warning", "Warning"},
                                                       {Alert::caution, "caution", "Caution"}};

struct Block {
    BlockKind kind = BlockKind::paragraph;
    int line = 0;                        // where it starts in the Markdown file, from 1
    int level = 0;                       // a heading's, 1 to 6
    Runs runs;                           // a paragraph's or a heading's text
    // The names a link may give of it or of a place in it: a Markdown
    // heading's GitHub name, the ids and names of HTML elements; UTF-8.
    std::vector<std::string> names;
    std::vector<std::string> code_lines;  // a code block's, tabs expanded
    std::vector<Block> children;         // a container's blocks: a quote's, a list's items, an item's
    bool ordered = false;                // a list's kind, first number, delimiter and spacing
    int start = 1;                       // and a note's number
    char delimiter = '.';
    bool tight = true;
    Task task = Task::none;    // an item's check box
    Alert alert = Alert::none;  // a quote's
    Table table;
};

}  // namespace markdown
