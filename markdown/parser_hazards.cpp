// SPDX-License-Identifier: MIT
#include "markdown/parser_hazards.h"

#include "services/ascii.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

namespace markdown {
namespace {

constexpr std::size_t none = std::string_view::npos;
constexpr std::size_t hazard_allowance = 100;        // unclosed openers of one kind in a paragraph
constexpr std::size_t expansion_allowance = 1 << 20;  // bytes copied for references, beyond twice the file
constexpr std::size_t longest_label = 999;            // as CommonMark has it
constexpr std::size_t most_indent = 3;                // spaces before a marker or a fence
constexpr std::size_t shortest_fence = 3;

bool is_blank_character(char character) { return character == ' ' || character == '\t' || character == '\r'; }
bool is_digit(char character) { return character >= '0' && character <= '9'; }

struct Line {
    std::size_t start, end;  // the line without its line end
    std::size_t content;     // after its container markers
    int markers = 0;
    int levels = 0;  // of containers the markers open
    int quotes = 0;
    bool listed = false;       // a list marker among the markers
    std::size_t excess = none;  // the first marker past the deepest nesting
    bool blank = false;
    bool in_fence = false;  // code of a fenced block, or a fence
};

class Reading {
public:
    explicit Reading(std::string_view text) : text_(text) {}

    // A line's container markers: block quotes and list items.
    void read_prefix(Line& line) const {
        std::size_t at = line.start;
        line.content = at;
        for (;;) {
            std::size_t marker = at;
            while (marker < line.end && marker - at < most_indent && text_[marker] == ' ') ++marker;
            std::size_t after = none;
            bool list = false;
            if (marker < line.end && text_[marker] == '>') {
                after = marker + 1;
                if (after < line.end && (text_[after] == ' ' || text_[after] == '\t')) ++after;
            } else if (marker < line.end && (text_[marker] == '-' || text_[marker] == '+' || text_[marker] == '*')) {
                after = spaced_marker_end(marker + 1, line.end);
                list = true;
            } else {
                std::size_t digit = marker;
                while (digit < line.end && digit - marker < 9 && is_digit(text_[digit])) ++digit;
                if (digit > marker && digit < line.end && (text_[digit] == '.' || text_[digit] == ')')) {
                    after = spaced_marker_end(digit + 1, line.end);
                    list = true;
                }
            }
            if (after == none) return;
            // A list and its item are two containers, as the layout counts them.
            line.levels += list ? 2 : 1;
            if (line.levels > deepest_nesting && line.excess == none) line.excess = marker;
            ++line.markers;
            line.quotes += list ? 0 : 1;
            line.listed = line.listed || list;
            at = line.content = after;
        }
    }

    // "- - -" and "* * *" are rules, not lists.
    bool is_rule(const Line& line) const {
        const std::string_view bytes = text_.substr(line.start, line.end - line.start);
        const std::size_t first = bytes.find_first_not_of(" \t\r");
        if (first == none || (bytes[first] != '-' && bytes[first] != '*' && bytes[first] != '_')) return false;
        return bytes.find_first_not_of(std::string(1, bytes[first]) + " \t\r") == none;
    }

    std::size_t skip_spaces(std::size_t at, std::size_t end, std::size_t most = none) const {
        const std::size_t from = at;
        while (at < end && text_[at] == ' ' && at - from < most) ++at;
        return at;
    }

    std::string_view text() const { return text_; }

private:
    // After a list marker: a space (or the line's end) must follow it.
    std::size_t spaced_marker_end(std::size_t at, std::size_t end) const {
        if (at == end) return at;
        if (text_[at] == ' ' || text_[at] == '\t') return at + 1;
        return none;
    }

    std::string_view text_;
};

struct Fence {
    char mark;
    std::size_t length;
    int quotes;
    bool listed;
    std::size_t indent;  // of the fence within its list item
};

struct Edit {
    std::size_t offset, erase;
    std::string insert;
};

class Defuser {
public:
    explicit Defuser(std::string_view text) : reading_(text), text_(text) {}

    DefusedText run() {
        split_lines();
        mark_fences();
        for (std::size_t index = 0; index < lines_.size(); ++index) {
            const Line& line = lines_[index];
            if (line.in_fence || line.blank) continue;
            if (line.excess != none && !reading_.is_rule(line)) {
                edits_.push_back({line.excess, line.content - line.excess, ""});
                warn(line.excess, nesting_kind, nesting_message());
            }
        }
        for (std::size_t first = 0; first < lines_.size();) {
            std::size_t last = first;
            if (in_paragraph(first)) {
                while (last + 1 < lines_.size() && in_paragraph(last + 1)) ++last;
                paragraph_hazards(first, last);
                tables(first, last);
            }
            first = last + 1;
        }
        references();
        return {applied(), std::move(findings_)};
    }

private:
    void split_lines() {
        for (std::size_t start = 0; start <= text_.size();) {
            const std::size_t end = std::min(text_.find('\n', start), text_.size());
            Line line{start, end, start};
            line.blank = text_.substr(start, end - start).find_first_not_of(" \t\r") == none;
            reading_.read_prefix(line);
            lines_.push_back(line);
            start = end + 1;
        }
    }

    bool in_paragraph(std::size_t index) const { return !lines_[index].blank && !lines_[index].in_fence; }

    // Where the line's content starts once the fence's block quotes are read.
    std::size_t after_quotes(const Line& line, int quotes) const {
        std::size_t at = line.start;
        for (int count = 0; count < quotes; ++count) {
            const std::size_t marker = reading_.skip_spaces(at, line.end, most_indent);
            if (marker >= line.end || text_[marker] != '>') break;
            at = marker + 1;
            if (at < line.end && (text_[at] == ' ' || text_[at] == '\t')) ++at;
        }
        return at;
    }

    std::optional<Fence> fence_opening(const Line& line) const {
        const std::size_t at = reading_.skip_spaces(line.content, line.end, most_indent);
        if (at >= line.end || (text_[at] != '`' && text_[at] != '~')) return std::nullopt;
        std::size_t after = at;
        while (after < line.end && text_[after] == text_[at]) ++after;
        if (after - at < shortest_fence) return std::nullopt;
        if (text_[at] == '`' && text_.substr(after, line.end - after).find('`') != none) return std::nullopt;
        const std::size_t quoted = after_quotes(line, line.quotes);
        return Fence{text_[at], after - at, line.quotes, line.listed, at - quoted};
    }

    bool closes(const Fence& fence, const Line& line) const {
        std::size_t at = reading_.skip_spaces(after_quotes(line, fence.quotes), line.end, most_indent);
        const std::size_t marks = at;
        while (at < line.end && text_[at] == fence.mark) ++at;
        return at - marks >= fence.length && text_.substr(at, line.end - at).find_first_not_of(" \t\r") == none;
    }

    // A fence's code ends with its closing fence, or with the container that held it.
    bool leaves(const Fence& fence, const Line& line) const {
        if (line.quotes < fence.quotes) return true;  // a line without the quote's marker ends the quote
        if (line.blank) return false;
        if (!fence.listed) return false;
        const std::size_t quoted = after_quotes(line, fence.quotes);
        return reading_.skip_spaces(quoted, line.end) - quoted < fence.indent;
    }

    void mark_fences() {
        std::optional<Fence> fence;
        for (Line& line : lines_) {
            if (fence && leaves(*fence, line)) fence.reset();
            if (fence) {
                line.in_fence = true;
                if (closes(*fence, line)) fence.reset();
                continue;
            }
            fence = fence_opening(line);
            line.in_fence = fence.has_value();
        }
    }

    void warn(std::size_t offset, const char* kind, std::string message) {
        const auto line = std::ranges::upper_bound(lines_, offset, {}, &Line::start) - 1;
        findings_.push_back({{static_cast<int>(line - lines_.begin()) + 1, static_cast<int>(offset - line->start) + 1},
                             authoring::Severity::warning, kind, std::move(message)});
    }

    // The openers of one kind that nothing closes in the paragraph, past the
    // allowance, escaped at the given distance into them.
    void escape_past_allowance(const std::vector<std::size_t>& openers, std::size_t into, std::string_view shown) {
        if (openers.size() <= hazard_allowance) return;
        for (std::size_t index = hazard_allowance; index < openers.size(); ++index)
            edits_.push_back({openers[index] + into, 0, "\\"});
        warn(openers[hazard_allowance], input_limit_kind,
             std::to_string(openers.size()) + " '" + std::string(shown) +
                 "' that nothing closes in one paragraph: those past the " + std::to_string(hazard_allowance) +
                 "th are read as text at once, as the parser would read them slowly");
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

    // A table row's cells, or none if it is no row; with delimiters, only a delimiter row's.
    std::optional<std::size_t> cells_of(const Line& line, bool delimiters) const {
        std::size_t start = reading_.skip_spaces(line.content, line.end);
        std::size_t end = line.end;
        while (end > start && is_blank_character(text_[end - 1])) --end;
        if (start == end) return std::nullopt;
        bool piped = false;
        if (text_[start] == '|') {
            piped = true;
            ++start;
        }
        if (end > start && text_[end - 1] == '|' && (end - 1 == start || text_[end - 2] != '\\')) {
            piped = true;
            --end;
        }
        std::size_t cells = 1;
        std::size_t cell_start = start;
        for (std::size_t at = start; at <= end; ++at) {
            if (at < end && text_[at] == '\\') {
                ++at;
                continue;
            }
            if (at < end && text_[at] != '|') continue;
            if (delimiters && !is_delimiter_cell(text_.substr(cell_start, at - cell_start))) return std::nullopt;
            if (at < end) {
                ++cells;
                piped = true;
            }
            cell_start = at + 1;
        }
        if (!piped) return std::nullopt;
        return cells;
    }

    static bool is_delimiter_cell(std::string_view cell) {
        const std::size_t first = cell.find_first_not_of(" \t");
        if (first == none) return false;
        const std::size_t last = cell.find_last_not_of(" \t");
        std::string_view inner = cell.substr(first, last - first + 1);
        if (inner.starts_with(':')) inner.remove_prefix(1);
        if (inner.ends_with(':')) inner.remove_suffix(1);
        return !inner.empty() && inner.find_first_not_of('-') == none;
    }

    void tables(std::size_t first, std::size_t last) {
        for (std::size_t header = first; header < last; ++header) {
            const auto columns = cells_of(lines_[header], false);
            if (!columns || cells_of(lines_[header + 1], true) != columns) continue;
            const std::size_t rows = last - header;  // the delimiter row stands for the header's
            if (*columns * rows > most_table_cells) {
                const Line& delimiter = lines_[header + 1];
                edits_.push_back({reading_.skip_spaces(delimiter.content, delimiter.end), 0, "\\"});
                warn(lines_[header].content, input_limit_kind,
                     "a table of " + std::to_string(*columns) + " columns and " + std::to_string(rows - 1) +
                         " rows is more than a document can hold: it is shown as text");
            }
            header = last;
        }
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
        const std::size_t open = reading_.skip_spaces(line.content, line.end, most_indent);
        if (open >= line.end || text_[open] != '[') return std::nullopt;
        const std::size_t close = label_end(open, line.end);
        if (close + 1 >= line.end || text_[close] != ']' || text_[close + 1] != ':') return std::nullopt;
        Definition definition{open, close + 2, line.end, line.end - open};
        const bool address_below = text_.substr(close + 2, line.end - close - 2).find_first_not_of(" \t\r") == none;
        if (address_below && index + 1 < lines_.size()) definition.length += lines_[index + 1].end - lines_[index + 1].start;
        return definition;
    }

    void references() {
        std::unordered_map<std::string, std::vector<Definition>> definitions;
        for (std::size_t index = 0; index < lines_.size(); ++index) {
            if (!in_paragraph(index)) continue;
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
            edits_.push_back({definition.address, definition.end - definition.address, " <>"});
            warn(definition.label, input_limit_kind,
                 "this link reference is used " + std::to_string(definition.uses) + " times and its definition, " +
                     std::to_string(definition.length) + " bytes, is copied at each use: its address is left out");
        }
    }

    std::string applied() {
        std::ranges::stable_sort(edits_, {}, &Edit::offset);
        std::string out;
        out.reserve(text_.size() + edits_.size());
        std::size_t copied = 0;
        for (const Edit& edit : edits_) {
            if (edit.offset < copied) continue;  // within what an earlier edit took away
            out.append(text_.substr(copied, edit.offset - copied));
            out += edit.insert;
            copied = edit.offset + edit.erase;
        }
        out.append(text_.substr(copied));
        std::ranges::stable_sort(findings_, {}, [](const Finding& finding) {
            return std::pair(finding.place.line, finding.place.byte_column);
        });
        return out;
    }

    Reading reading_;
    std::string_view text_;
    std::vector<Line> lines_;
    std::vector<Edit> edits_;
    std::vector<Finding> findings_;
};

}  // namespace

DefusedText defused(std::string_view markdown) { return Defuser(markdown).run(); }

}  // namespace markdown
