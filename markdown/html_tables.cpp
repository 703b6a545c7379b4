// SPDX-License-Identifier: MIT
#include "markdown/html_reader.h"

#include <algorithm>
#include <string>

namespace markdown::html_reading {
namespace {

using authoring::Severity;

constexpr int most_span = 1000;  // columns or rows a table cell may span

}  // namespace

// The rows of a table, those of its head, body and foot among them.
void Reader::rows_of(const HtmlNode& table, std::vector<const HtmlNode*>& rows, std::vector<const HtmlNode*>& captions) {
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

Runs Reader::cell_runs(const HtmlNode& cell) {
    Runs runs;
    inline_children(cell, Style::plain, runs, {});
    trim(runs);
    return runs;
}

void Reader::table(const HtmlNode& element, std::vector<Block>& out) {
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
    push_with_names_met(out, std::move(block));
}

// A table that only lays out what it holds: one row of links, as a bar of
// them atop a README, or cells of a word each, as a grid of names.
bool Reader::lays_out(const std::vector<const HtmlNode*>& rows, const Table& table) {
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
bool Reader::only_links(const HtmlNode& node) {
    return std::ranges::all_of(node.children, [&](const HtmlNode& child) {
        if (child.is_text()) return is_all_space(child.text);
        const Role role = role_of(child);
        return role == Role::link || role == Role::image || role == Role::line_break || only_links(child);
    });
}

void Reader::table_as_text(const HtmlNode& element, const std::vector<const HtmlNode*>& rows, std::vector<Block>& out) {
    result_.findings.push_back({place(element), Severity::warning, input_limit_kind,
                                "a table of more than " + std::to_string(most_table_cells) +
                                    " cells is more than a document can hold: its rows are shown as text"});
    rows_as_lines(rows, " | ", out);
}

// Each row a paragraph of its cells.
void Reader::rows_as_lines(const std::vector<const HtmlNode*>& rows, std::string_view between, std::vector<Block>& out) {
    for (const HtmlNode* row : rows) {
        Block line = made(BlockKind::paragraph, *row);
        for (const HtmlNode& cell : row->children) {
            if (cell.name != "td" && cell.name != "th") continue;
            const Runs runs = cell_runs(cell);
            if (runs.empty()) continue;
            if (!line.runs.empty()) add(line.runs, Style::plain, std::string(between));
            append(line.runs, runs);
        }
        if (!line.runs.empty()) push_with_names_met(out, std::move(line));
    }
}

}  // namespace markdown::html_reading
