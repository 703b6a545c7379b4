#include "markdown/table_layout.h"

#include "markdown/text_flow.h"

#include <algorithm>
#include <numeric>

namespace markdown {
namespace {

constexpr uint8_t blank = ' ';
constexpr std::size_t cell_padding = 3;  // "│ " before a cell and " " after it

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

// Content first: every column on one line if that fits, else whole words with
// the room left shared by how much more each would take, else words cut.
std::vector<std::size_t> column_widths(const Table& table, std::size_t width) {
    const ColumnNeeds needs = needs_of(table);
    const std::size_t columns = needs.natural.size();
    const std::size_t frame = cell_padding * columns + 1;
    const std::size_t room = width > frame ? width - frame : 0;
    if (sum(needs.natural) <= room) return needs.natural;
    if (sum(needs.narrowest) <= room) {
        std::vector<std::size_t> more(columns);
        for (std::size_t column = 0; column < columns; ++column)
            more[column] = needs.natural[column] - needs.narrowest[column];
        return shared(needs.narrowest, more, room - sum(needs.narrowest));
    }
    if (room <= columns) return std::vector<std::size_t>(columns, 1);  // wider than the width even so
    return shared(std::vector<std::size_t>(columns, 1), needs.narrowest, room - columns);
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
    const std::vector<std::size_t> widths = column_widths(table, width);
    std::vector<ScreenLines> rows;
    bool rows_wrap = false;
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        rows.push_back(row_lines(table.rows[index], table, widths, theme, index == 0));
        if (index > 0 && rows.back().size() > 1) rows_wrap = true;
    }
    ScreenLines lines{frame_line(top_frame, widths, theme.lines)};
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index == 1) lines.push_back(frame_line(header_rule, widths, theme.lines));
        if (index > 1 && rows_wrap) lines.push_back(frame_line(row_rule, widths, theme.lines));
        append(lines, std::move(rows[index]));
    }
    lines.push_back(frame_line(bottom_frame, widths, theme.lines));
    return lines;
}

}  // namespace markdown
