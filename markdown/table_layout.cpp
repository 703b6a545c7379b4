// SPDX-License-Identifier: MIT
#include "markdown/table_layout.h"

#include "markdown/text_flow.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>

namespace markdown {
namespace {

constexpr std::size_t cell_padding = 3;  // "│ " before a cell and " " after it
constexpr std::size_t record_label_share = 3;   // a record's headers line up its values within a third of the width
constexpr std::size_t record_value_indent = 2;  // else each value stands this far in under its header

// The glyphs of one kind of frame line: left end, fill, joint, right end.
struct FrameGlyphs {
    uint8_t left, fill, joint, right;
};
constexpr FrameGlyphs top_frame = {0xDA, 0xC4, 0xC2, 0xBF};          // ┌─┬┐
constexpr FrameGlyphs header_rule = {0xC6, 0xCD, 0xD8, 0xB5};        // ╞═╪╡
constexpr FrameGlyphs row_rule = {0xC3, 0xC4, 0xC5, 0xB4};           // ├─┼┤
constexpr FrameGlyphs bottom_frame = {0xC0, 0xC4, 0xC1, 0xD9};       // └─┴┘
constexpr uint8_t column_bar = 0xB3;                                 // │

// Each column's widths: on one line, and the narrowest that breaks no word.
struct ColumnNeeds {
    std::vector<std::size_t> natural, narrowest;
};

ColumnNeeds needs_of(const Table& table) {
    const std::size_t columns = table.alignments.size();
    ColumnNeeds needs{std::vector<std::size_t>(columns, 1), std::vector<std::size_t>(columns, 1)};
    for (const auto& row : table.rows) {
        for (std::size_t column = 0; column < columns; ++column) {
            needs.natural[column] = std::max(needs.natural[column], natural_width(row[column]));
            needs.narrowest[column] = std::max(needs.narrowest[column], widest_word(row[column]));
        }
    }
    return needs;
}

std::size_t sum(const std::vector<std::size_t>& values) { return std::accumulate(values.begin(), values.end(), std::size_t{0}); }

// base, with room shared out among the columns in proportion to their weights.
std::vector<std::size_t> shared(std::vector<std::size_t> base, const std::vector<std::size_t>& weights, std::size_t room) {
    const std::size_t total = sum(weights);
    if (total == 0) return base;
    std::size_t given = 0;
    for (std::size_t column = 0; column < base.size(); ++column) {
        const std::size_t share = room * weights[column] / total;
        base[column] += share;
        given += share;
    }
    for (std::size_t column = 0; given < room && column < base.size(); ++column) {
        if (weights[column] == 0) continue;
        ++base[column];
        ++given;
    }
    return base;
}

// Content first: every column on one line if that fits, else every column as
// wide as its widest word and the room left shared by how much more each
// would take; nothing when even the widest words do not fit side by side.
std::optional<std::vector<std::size_t>> column_widths(const Table& table, std::size_t width) {
    const ColumnNeeds needs = needs_of(table);
    const std::size_t columns = needs.natural.size();
    const std::size_t frame = cell_padding * columns + 1;
    const std::size_t room = width > frame ? width - frame : 0;
    if (sum(needs.natural) <= room) return needs.natural;
    if (sum(needs.narrowest) > room) return std::nullopt;
    std::vector<std::size_t> more(columns);
    for (std::size_t column = 0; column < columns; ++column) more[column] = needs.natural[column] - needs.narrowest[column];
    return shared(needs.narrowest, more, room - sum(needs.narrowest));
}

// The table with each link's address in a cell replaced by a mark after the
// link's text ("[2]"), and the addresses the marks stand for, in order.
struct NotedTable {
    Table table;
    std::vector<std::string> addresses;
};

NotedTable addresses_noted(const Table& table) {
    NotedTable noted{table, {}};
    for (auto& row : noted.table.rows) {
        for (Runs& cell : row) {
            for (std::size_t at = 0; at < cell.size(); ++at) {
                if (!cell[at].link_address) continue;
                const auto known = std::ranges::find(noted.addresses, cell[at].text);
                const std::size_t number = static_cast<std::size_t>(known - noted.addresses.begin()) + 1;
                if (known == noted.addresses.end()) noted.addresses.push_back(cell[at].text);
                cell[at] = {Style::address, "[" + std::to_string(number) + "]", false, false};
                // The space between the link's text and its address goes with the address.
                if (at > 0 && !cell[at - 1].line_break && cell[at - 1].text.ends_with(' ')) {
                    cell[at - 1].text.pop_back();
                    if (cell[at - 1].text.empty()) cell.erase(cell.begin() + static_cast<std::ptrdiff_t>(--at));
                }
            }
        }
    }
    return noted;
}

// "[2] http://..." under the table, the address's lines hanging under its start.
ScreenLines address_lines(const std::vector<std::string>& addresses, const Theme& theme, std::size_t width) {
    ScreenLines lines;
    const std::size_t mark_width = std::to_string(addresses.size()).size() + 3;
    for (std::size_t index = 0; index < addresses.size(); ++index) {
        ScreenLine mark;
        mark.put("[" + std::to_string(index + 1) + "]", theme.address);
        mark.put(blank, mark_width - mark.width(), theme.text);
        append(lines, prefixed(flowed({{Style::address, addresses[index], false}}, theme,
                                      width > mark_width ? width - mark_width : 1),
                               mark, ScreenLine{}.put(blank, mark_width, theme.text)));
    }
    return lines;
}

// A table too wide for its words laid out as records: for each row, a line
// "Header: value" for each cell that holds something, the values lined up
// after the headers when the headers are short, else under each header.
ScreenLines record_lines(const Table& table, const Theme& theme, std::size_t width) {
    const std::vector<Runs>& header = table.rows.front();
    ScreenLines lines;
    if (!table.headed) {  // without headers: each row its cells, one a line
        for (std::size_t index = 0; index < table.rows.size(); ++index) {
            if (index > 0) lines.emplace_back();
            for (const Runs& cell : table.rows[index]) append(lines, flowed(cell, theme, width));
        }
        return lines;
    }
    if (table.rows.size() == 1) {  // only headers: one a line
        for (const Runs& cell : header) append(lines, flowed(cell, theme, width, theme.table_header));
        return lines;
    }
    std::vector<std::string> labels;
    std::size_t label_width = 0;
    for (const Runs& cell : header) {
        const std::string text = plain_text(cell);
        labels.push_back(is_all_space(text) ? "" : text + ":");
        label_width = std::max(label_width, labels.back().size() + 1);
    }
    const bool lined_up = label_width * record_label_share <= width;
    const auto holds_something = [](const Runs& value) { return !is_all_space(plain_text(value)); };
    // A header over no value at all, as a cell spanning its column leaves it, stands in the first record.
    std::vector<bool> valued(labels.size(), false);
    for (std::size_t index = 1; index < table.rows.size(); ++index)
        for (std::size_t column = 0; column < labels.size(); ++column)
            valued[column] = valued[column] || holds_something(table.rows[index][column]);
    for (std::size_t index = 1; index < table.rows.size(); ++index) {
        if (index > 1) lines.emplace_back();
        for (std::size_t column = 0; column < labels.size(); ++column) {
            const Runs& value = table.rows[index][column];
            if (!holds_something(value) && (valued[column] || index > 1 || labels[column].empty())) continue;
            ScreenLine label;
            label.put(labels[column], theme.table_header);
            if (lined_up) {
                label.put(blank, label_width - label.width(), theme.text);
                ScreenLines value_lines = flowed(value, theme, width - label_width);
                if (value_lines.empty()) value_lines.emplace_back();
                append(lines, prefixed(std::move(value_lines), label, ScreenLine{}.put(blank, label_width, theme.text)));
                continue;
            }
            if (label.width() > 0) lines.push_back(label);
            append(lines, indented(flowed(value, theme, width - record_value_indent), record_value_indent, theme.text));
        }
    }
    return lines;
}

ScreenLine frame_line(const FrameGlyphs& glyphs, const std::vector<std::size_t>& widths, uint8_t attribute) {
    ScreenLine line;
    line.put(glyphs.left, 1, attribute);
    for (std::size_t column = 0; column < widths.size(); ++column) {
        if (column > 0) line.put(glyphs.joint, 1, attribute);
        line.put(glyphs.fill, widths[column] + 2, attribute);
    }
    return line.put(glyphs.right, 1, attribute);
}

ScreenLine aligned(const ScreenLine& text, std::size_t width, Alignment alignment, uint8_t attribute) {
    const std::size_t spare = width > text.width() ? width - text.width() : 0;
    const std::size_t before = alignment == Alignment::right ? spare : alignment == Alignment::centre ? spare / 2 : 0;
    ScreenLine line;
    line.put(blank, before, attribute).put(text).put(blank, spare - before, attribute);
    return line;
}

ScreenLines row_lines(const std::vector<Runs>& row, const Table& table, const std::vector<std::size_t>& widths,
                      const Theme& theme, bool header) {
    std::vector<ScreenLines> cells;
    std::size_t height = 1;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        const auto colour = header ? std::optional(theme.table_header) : std::nullopt;
        cells.push_back(flowed(row[column], theme, widths[column], colour));
        height = std::max(height, cells.back().size());
    }
    ScreenLines lines(height);
    for (std::size_t at = 0; at < height; ++at) {
        ScreenLine& line = lines[at];
        for (std::size_t column = 0; column < widths.size(); ++column) {
            const ScreenLine text = at < cells[column].size() ? cells[column][at] : ScreenLine{};
            line.put(column_bar, 1, theme.lines).put(blank, 1, theme.text);
            line.put(aligned(text, widths[column], table.alignments[column], theme.text)).put(blank, 1, theme.text);
        }
        line.put(column_bar, 1, theme.lines);
    }
    return lines;
}

}  // namespace

ScreenLines table_lines(const Table& table, const Theme& theme, std::size_t width) {
    if (table.alignments.empty() || table.rows.empty()) return {};
    const NotedTable noted = addresses_noted(table);
    const std::optional<std::vector<std::size_t>> widths = column_widths(noted.table, width);
    if (!widths) return record_lines(table, theme, width);
    std::vector<ScreenLines> rows;
    bool rows_wrap = false;
    const std::size_t first_body = table.headed ? 1 : 0;
    for (std::size_t index = 0; index < noted.table.rows.size(); ++index) {
        rows.push_back(row_lines(noted.table.rows[index], noted.table, *widths, theme, index < first_body));
        if (index >= first_body && rows.back().size() > 1) rows_wrap = true;
    }
    ScreenLines lines{frame_line(top_frame, *widths, theme.lines)};
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index == 1 && table.headed) lines.push_back(frame_line(header_rule, *widths, theme.lines));
        if (index > first_body && rows_wrap) lines.push_back(frame_line(row_rule, *widths, theme.lines));
        append(lines, std::move(rows[index]));
    }
    lines.push_back(frame_line(bottom_frame, *widths, theme.lines));
    append(lines, address_lines(noted.addresses, theme, width));
    return lines;
}

}  // namespace markdown
