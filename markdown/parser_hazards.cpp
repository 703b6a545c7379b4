// SPDX-License-Identifier: MIT
#include "markdown/parser_hazards.h"

#include "services/ascii.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace markdown {
namespace {

constexpr std::size_t none = std::string_view::npos;
constexpr std::size_t hazard_allowance = 100;        // unclosed openers of one kind in a paragraph
constexpr std::size_t expansion_allowance = 1 << 20;  // bytes copied for references, beyond twice the file
constexpr std::size_t rereading_allowance = 1 << 20;  // bytes a paragraph is read again for rows, beyond twice the file
// The cells of a row the parser reads in good time: more than a table on
// 80 columns can show, as records or as a grid.
constexpr std::size_t most_row_pipes = 256;
constexpr std::size_t longest_label = 999;  // as CommonMark has it
constexpr std::size_t most_indent = 3;      // spaces before a marker

using Edit = ParserHazards::Edit;
using Defusing = ParserHazards::Defusing;

struct Line {
    std::size_t start, end;  // the line without its line end
    std::size_t content;     // after its container markers
    std::size_t excess = none;  // the first marker past the deepest nesting
    bool blank = false;
};

// A line read as a table's row would be: its cells, and whether it is a
// delimiter row (every cell dashes, perhaps with colons).
struct RowShape {
    std::size_t cells = 0;
    bool piped = false;
    bool delimiters = false;
    bool colons = false;
    std::size_t pipes = 0;  // its unescaped pipes
};

class Finder {
public:
    Finder(std::string_view text, std::vector<Edit>& edits, std::vector<Defusing>& defusings)
        : text_(text), edits_(edits), defusings_(defusings) {}

    void run() {
        split_lines();
        nesting();
        for (std::size_t first = 0; first < lines_.size();) {
            std::size_t last = first;
            if (!lines_[first].blank) {
                while (last + 1 < lines_.size() && !lines_[last + 1].blank) ++last;
                paragraph_hazards(first, last);
                // Each line read as a table's row once, for the three hazards of tables.
                std::vector<RowShape> shapes;
                shapes.reserve(last - first + 1);
                for (std::size_t index = first; index <= last; ++index) shapes.push_back(shape_of(lines_[index]));
                tables(first, last, shapes);
                wide_rows(first, last, shapes);
                rows_read_again(first, last, shapes);
            }
            first = last + 1;
        }
        references();
    }

private:
    void split_lines() {
        for (std::size_t start = 0; start <= text_.size();) {
            const std::size_t end = std::min(text_.find('\n', start), text_.size());
            Line line{start, end, start};
            line.blank = std::ranges::all_of(text_.substr(start, end - start), ascii::is_line_space);
            read_markers(line);
            lines_.push_back(line);
            start = end + 1;
        }
    }

    // A line's container markers: block quotes and list items.
    void read_markers(Line& line) const {
        std::size_t at = line.start;
        int levels = 0;
        for (;;) {
            std::size_t marker = at;
            while (marker < line.end && marker - at < most_indent && text_[marker] == ' ') ++marker;
            std::size_t after = none;
            bool list = false;
            if (marker < line.end && text_[marker] == '>') {
                after = marker + 1;
                if (after < line.end && ascii::is_blank(text_[after])) ++after;
            } else if (marker < line.end && (text_[marker] == '-' || text_[marker] == '+' || text_[marker] == '*')) {
                after = spaced_marker_end(marker + 1, line.end);
                list = true;
            } else {
                std::size_t digit = marker;
                while (digit < line.end && digit - marker < 9 && ascii::is_digit(text_[digit])) ++digit;
                if (digit > marker && digit < line.end && (text_[digit] == '.' || text_[digit] == ')')) {
                    after = spaced_marker_end(digit + 1, line.end);
                    list = true;
                }
            }
            if (after == none) return;
            // A list and its item are two containers, as the layout counts them.
            levels += list ? 2 : 1;
            if (levels > deepest_nesting && line.excess == none) line.excess = marker;
            at = line.content = after;
        }
    }

    // After a list marker: a space (or the line's end) must follow it.
    std::size_t spaced_marker_end(std::size_t at, std::size_t end) const {
        if (at == end) return at;
        if (ascii::is_blank(text_[at])) return at + 1;
        return none;
    }

    // "- - -" and "* * *" are rules, not lists.
    bool is_rule(const Line& line) const {
        const std::string_view bytes = text_.substr(line.start, line.end - line.start);
        const auto first = std::ranges::find_if_not(bytes, ascii::is_line_space);
        if (first == bytes.end() || (*first != '-' && *first != '*' && *first != '_')) return false;
        const char mark = *first;
        return std::ranges::all_of(bytes, [mark](char byte) { return byte == mark || ascii::is_line_space(byte); });
    }

    std::size_t skip_spaces(std::size_t at, std::size_t end, std::size_t most = none) const {
        const std::size_t from = at;
        while (at < end && text_[at] == ' ' && at - from < most) ++at;
        return at;
    }

    std::size_t defusing(std::string kind, std::string message) {
        defusings_.push_back({std::move(kind), std::move(message), {}, {}});
        return defusings_.size() - 1;
    }

    void edit(std::size_t defusing, std::size_t line, Edit edit, std::size_t said_at) {
        edit.line = static_cast<int>(line) + 1;
        defusings_[defusing].edits.push_back(edits_.size());
        defusings_[defusing].said_at.push_back(said_at);
        edits_.push_back(std::move(edit));
    }

    std::size_t line_of(std::size_t offset) const {
        return static_cast<std::size_t>(std::ranges::upper_bound(lines_, offset, {}, &Line::start) - lines_.begin()) - 1;
    }

    // Markers past the deepest nesting are dropped: one warning for each run
    // of lines nested so deep, which lay out flat in the same container.
    void nesting() {
        const auto too_deep = [&](const Line& line) { return !line.blank && line.excess != none && !is_rule(line); };
        for (std::size_t index = 0; index < lines_.size();) {
            if (!too_deep(lines_[index])) {
                ++index;
                continue;
            }
            const std::size_t said = defusing(nesting_kind, nesting_message());
            for (; index < lines_.size() && too_deep(lines_[index]); ++index) {
                const Line& line = lines_[index];
                edit(said, index, {line.excess, line.content - line.excess, "", 0, true}, line.excess);
            }
        }
    }

    // The openers of one kind that nothing closes in the paragraph, past the
    // allowance, escaped at the given distance into them.
    void escape_past_allowance(const std::vector<std::size_t>& openers, std::size_t into, std::string_view shown) {
        if (openers.size() <= hazard_allowance) return;
        const std::size_t defused = defusing(
            input_limit_kind, std::to_string(openers.size()) + " '" + std::string(shown) +
                                  "' that nothing closes in one paragraph: those past the " +
                                  std::to_string(hazard_allowance) +
                                  "th are read as text at once, as the parser would read them slowly");
        for (std::size_t index = hazard_allowance; index < openers.size(); ++index)
            edit(defused, line_of(openers[index]), {openers[index] + into, 0, "\\", 0}, openers[index]);
    }

    void paragraph_hazards(std::size_t first, std::size_t last) {
        // The last closer of each kind: an opener after it is never closed.
        std::size_t last_instruction_end = 0, last_angle = 0, last_cdata_end = 0;
        for (std::size_t index = first; index <= last; ++index) {
            const Line& line = lines_[index];
            for (std::size_t at = line.content; at < line.end; ++at) {
                if (text_[at] == '>') {
                    last_angle = at + 1;
                    if (at > line.content && text_[at - 1] == '?') last_instruction_end = at + 1;
                    if (at >= line.content + 2 && text_.substr(at - 2, 3) == "]]>") last_cdata_end = at + 1;
                }
            }
        }
        std::vector<std::size_t> instructions, declarations, cdata, images;
        std::vector<std::pair<std::size_t, bool>> brackets;  // open ones: where, and whether an image's
        for (std::size_t index = first; index <= last; ++index) {
            const Line& line = lines_[index];
            for (std::size_t at = line.content; at < line.end; ++at) {
                const char character = text_[at];
                if (character == '\\') {
                    ++at;
                } else if (character == '[') {
                    brackets.emplace_back(at, at > line.content && text_[at - 1] == '!');
                } else if (character == ']') {
                    if (!brackets.empty()) brackets.pop_back();
                } else if (character == '<' && at + 1 < line.end) {
                    const char next = text_[at + 1];
                    if (next == '?' && at >= last_instruction_end) instructions.push_back(at);
                    if (next == '!' && at + 2 < line.end && ascii::is_letter(text_[at + 2]) && at >= last_angle)
                        declarations.push_back(at);
                    if (text_.substr(at, 9) == "<![CDATA[" && at >= last_cdata_end) cdata.push_back(at);
                }
            }
        }
        for (const auto& [at, image] : brackets)
            if (image) images.push_back(at - 1);
        escape_past_allowance(images, 1, "![");
        escape_past_allowance(instructions, 0, "<?");
        escape_past_allowance(declarations, 0, "<!");
        escape_past_allowance(cdata, 0, "<![CDATA[");
    }

    // where: if given, where the unescaped pipes stand.
    RowShape shape_of(const Line& line, std::vector<std::size_t>* where = nullptr) const {
        RowShape shape;
        const auto pipe_at = [&](std::size_t at) {
            ++shape.pipes;
            if (where) where->push_back(at);
        };
        std::size_t start = skip_spaces(line.content, line.end);
        std::size_t end = line.end;
        while (end > start && ascii::is_line_space(text_[end - 1])) --end;
        if (start == end) return shape;
        if (text_[start] == '|') {
            shape.piped = true;
            pipe_at(start++);
        }
        std::size_t closing = none;
        if (end > start && text_[end - 1] == '|' && (end - 1 == start || text_[end - 2] != '\\')) {
            shape.piped = true;
            closing = --end;
        }
        shape.cells = 1;
        shape.delimiters = true;
        std::size_t cell_start = start;
        for (std::size_t at = start; at <= end; ++at) {
            if (at < end && text_[at] == '\\') {
                ++at;
                continue;
            }
            if (at < end && text_[at] != '|') continue;
            const std::string_view cell = text_.substr(cell_start, at - cell_start);
            shape.delimiters = shape.delimiters && is_delimiter_cell(cell);
            shape.colons = shape.colons || cell.find(':') != none;
            if (at < end) {
                ++shape.cells;
                shape.piped = true;
                pipe_at(at);
            }
            cell_start = at + 1;
        }
        if (closing != none) pipe_at(closing);
        return shape;
    }

    static bool is_delimiter_cell(std::string_view cell) {
        while (!cell.empty() && ascii::is_blank(cell.front())) cell.remove_prefix(1);
        while (!cell.empty() && ascii::is_blank(cell.back())) cell.remove_suffix(1);
        if (cell.empty()) return false;
        if (cell.starts_with(':')) cell.remove_prefix(1);
        if (cell.ends_with(':')) cell.remove_suffix(1);
        return !cell.empty() && cell.find_first_not_of('-') == none;
    }

    // shapes: those of the lines from first to last.
    void tables(std::size_t first, std::size_t last, std::span<const RowShape> shapes) {
        for (std::size_t header = first; header < last; ++header) {
            const RowShape& columns = shapes[header - first];
            const RowShape& delimiter = shapes[header + 1 - first];
            if (!columns.piped || !delimiter.piped || !delimiter.delimiters || delimiter.cells != columns.cells) continue;
            if (columns.pipes > most_row_pipes) return;  // no table: its rows are too wide
            const std::size_t rows = last - header;  // the delimiter row stands for the header's
            if (columns.cells * rows > most_table_cells) {
                const Line& delimiter_line = lines_[header + 1];
                const std::size_t defused = defusing(
                    input_limit_kind, "a table of " + std::to_string(columns.cells) + " columns and " +
                                          std::to_string(rows - 1) +
                                          " rows is more than a document can hold: it is shown as text");
                edit(defused, header + 1, {skip_spaces(delimiter_line.content, delimiter_line.end), 0, "\\", 0},
                     lines_[header].content);
            }
            header = last;
        }
    }

    // Rows of more cells than the bound: the pipes past it escaped.
    void wide_rows(std::size_t first, std::size_t last, std::span<const RowShape> shapes) {
        std::optional<std::size_t> defused;
        std::size_t widest = 0;
        for (std::size_t index = first; index <= last; ++index) {
            const RowShape& shape = shapes[index - first];
            if (shape.pipes <= most_row_pipes) continue;
            if (!defused) defused = defusing(input_limit_kind, "");
            widest = std::max(widest, shape.cells);
            std::vector<std::size_t> pipes;
            shape_of(lines_[index], &pipes);
            for (std::size_t pipe = most_row_pipes; pipe < pipes.size(); ++pipe)
                edit(*defused, index, {pipes[pipe], 0, "\\", 0}, lines_[index].content);
        }
        if (defused)
            defusings_[*defused].message = "table rows of up to " + std::to_string(widest) + " cells: the pipes past the " +
                                           std::to_string(most_row_pipes) +
                                           "th of a row are read as text at once, as the parser would read them slowly";
    }

    // A line that looks like a table's delimiter row, under a line of
    // another count of cells: no table starts, but the parser reads the
    // paragraph above it again to find that out. Past the allowance, such
    // lines are escaped.
    void rows_read_again(std::size_t first, std::size_t last, std::span<const RowShape> shapes) {
        std::size_t read = 0;
        std::optional<std::size_t> defused;
        std::size_t escaped = 0;
        for (std::size_t index = first + 1; index <= last; ++index) {
            const Line& line = lines_[index];
            const RowShape& shape = shapes[index - first];
            const RowShape& above = shapes[index - 1 - first];
            const bool delimiter_row = shape.delimiters && (shape.piped || shape.colons);
            if (delimiter_row && shape.cells == above.cells) return;  // a table: the paragraph ends
            if (delimiter_row) {
                read += line.start - lines_[first].start;
                if (read > rereading_allowance + 2 * text_.size()) {
                    if (!defused) defused = defusing(input_limit_kind, "");
                    ++escaped;
                    const std::size_t at = skip_spaces(line.content, line.end);
                    edit(*defused, index, {at, 0, "\\", 0}, at);
                }
            }
        }
        if (defused)
            defusings_[*defused].message =
                std::to_string(escaped) +
                " lines that look like a table's delimiter row under no header of their cells, in one paragraph: "
                "they are read as text at once, as the parser would read the paragraph again for each";
    }

    static std::string normalized_label(std::string_view label) {
        std::string normal;
        bool space = false;
        for (const char character : label) {
            if (ascii::is_space(character)) {
                space = !normal.empty();
                continue;
            }
            if (space) normal += ' ';
            space = false;
            normal += ascii::lower(character);
        }
        return normal;
    }

    struct Definition {
        std::size_t line;
        std::size_t label;    // where its "[" stands
        std::size_t address;  // after its "]:", up to the end of the line
        std::size_t end;
        std::size_t length;  // what each use copies, about
        std::size_t uses = 0;
    };

    // Where the label that opens at a "[" ends: at its "]", or where it cannot go on.
    std::size_t label_end(std::size_t open, std::size_t end) const {
        std::size_t close = open + 1;
        while (close < end && close - open <= longest_label && text_[close] != ']' && text_[close] != '[')
            close += text_[close] == '\\' ? 2 : 1;
        return close;
    }

    // A line "[label]: address", the address perhaps on the next line.
    std::optional<Definition> definition_at(std::size_t index) const {
        const Line& line = lines_[index];
        const std::size_t open = skip_spaces(line.content, line.end, most_indent);
        if (open >= line.end || text_[open] != '[') return std::nullopt;
        const std::size_t close = label_end(open, line.end);
        if (close + 1 >= line.end || text_[close] != ']' || text_[close + 1] != ':') return std::nullopt;
        Definition definition{index, open, close + 2, line.end, line.end - open};
        const bool address_below = std::ranges::all_of(text_.substr(close + 2, line.end - close - 2), ascii::is_line_space);
        if (address_below && index + 1 < lines_.size()) definition.length += lines_[index + 1].end - lines_[index + 1].start;
        return definition;
    }

    void references() {
        std::unordered_map<std::string, std::vector<Definition>> definitions;
        for (std::size_t index = 0; index < lines_.size(); ++index) {
            if (lines_[index].blank) continue;
            if (auto definition = definition_at(index)) {
                const std::size_t open = definition->label;
                const std::size_t close = text_.find(']', open);
                definitions[normalized_label(text_.substr(open + 1, close - open - 1))].push_back(*definition);
            }
        }
        if (definitions.empty()) return;
        // Every bracketed label is a use, its definition's own too.
        for (std::size_t open = text_.find('['); open != none; open = text_.find('[', open + 1)) {
            const std::size_t close = label_end(open, text_.size());
            if (close >= text_.size() || text_[close] != ']') continue;
            const auto found = definitions.find(normalized_label(text_.substr(open + 1, close - open - 1)));
            if (found != definitions.end())
                for (Definition& definition : found->second) ++definition.uses;
        }
        std::vector<Definition> all;
        std::size_t total = 0;
        for (auto& [label, alike] : definitions) {
            for (Definition& definition : alike) {
                definition.uses = definition.uses > 0 ? definition.uses - 1 : 0;
                total += definition.uses * definition.length;
                all.push_back(definition);
            }
        }
        const std::size_t allowance = expansion_allowance + 2 * text_.size();
        std::ranges::sort(all, std::greater{}, [](const Definition& definition) { return definition.uses * definition.length; });
        for (const Definition& definition : all) {
            if (total <= allowance) break;
            total -= definition.uses * definition.length;
            const std::size_t defused = defusing(
                input_limit_kind, "this link reference is used " + std::to_string(definition.uses) +
                                      " times and its definition, " + std::to_string(definition.length) +
                                      " bytes, is copied at each use: its address is left out");
            edit(defused, definition.line, {definition.address, definition.end - definition.address, " <>", 0},
                 definition.label);
        }
    }

    std::string_view text_;
    std::vector<Line> lines_;
    std::vector<Edit>& edits_;
    std::vector<Defusing>& defusings_;
};

}  // namespace

ParserHazards::ParserHazards(std::string_view markdown) : text_(markdown) {
    for (std::size_t start = 0; start <= text_.size();) {
        line_starts_.push_back(start);
        const std::size_t end = text_.find('\n', start);
        if (end == none) break;
        start = end + 1;
    }
    Finder(text_, edits_, defusings_).run();
}

bool ParserHazards::made(const Edit& edit, std::span<const LineSpan> opaque) const {
    const auto after = std::ranges::upper_bound(opaque, edit.line, {}, &LineSpan::first);
    if (after == opaque.begin()) return true;
    const LineSpan& span = *(after - 1);
    if (edit.line > span.last) return true;
    return edit.markers && edit.line == span.first;
}

bool ParserHazards::touches(std::span<const LineSpan> opaque) const {
    return std::ranges::any_of(edits_, [&](const Edit& edit) { return !made(edit, opaque); });
}

std::string ParserHazards::defused(std::span<const LineSpan> opaque) const {
    std::vector<const Edit*> made_edits;
    for (const Edit& edit : edits_)
        if (made(edit, opaque)) made_edits.push_back(&edit);
    std::ranges::stable_sort(made_edits, {}, &Edit::offset);
    std::string out;
    out.reserve(text_.size() + made_edits.size());
    std::size_t copied = 0;
    for (const Edit* edit : made_edits) {
        if (edit->offset < copied) continue;  // within what an earlier edit took away
        out.append(text_.substr(copied, edit->offset - copied));
        out += edit->insert;
        copied = edit->offset + edit->erase;
    }
    out.append(text_.substr(copied));
    return out;
}

SourcePlace ParserHazards::place_of(std::size_t offset) const {
    const auto line = std::ranges::upper_bound(line_starts_, offset) - 1;
    return {static_cast<int>(line - line_starts_.begin()) + 1, static_cast<int>(offset - *line) + 1};
}

std::vector<Finding> ParserHazards::findings(std::span<const LineSpan> opaque) const {
    std::vector<Finding> findings;
    for (const Defusing& defusing : defusings_) {
        for (std::size_t index = 0; index < defusing.edits.size(); ++index) {
            if (!made(edits_[defusing.edits[index]], opaque)) continue;
            findings.push_back({place_of(defusing.said_at[index]), authoring::Severity::warning, defusing.kind,
                                defusing.message});
            break;
        }
    }
    std::ranges::stable_sort(findings, {}, [](const Finding& finding) {
        return std::pair(finding.place.line, finding.place.byte_column);
    });
    return findings;
}

}  // namespace markdown
