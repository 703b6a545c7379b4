// SPDX-License-Identifier: MIT
#include "tests/dosbox/screen_difference.h"

#include "services/ascii.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <vector>

namespace dosbox_test {
namespace {

constexpr std::size_t cells_listed_per_row = 6;

pc::Cell cell_at(const pc::ScreenSnapshot& screen, int row, int column) {
    return screen.cells[row * pc::screen_columns + column];
}

// The row's characters, with those outside printable ASCII as '.'.
std::string shown_row(const pc::ScreenSnapshot& screen, int row) {
    std::string text;
    for (int column = 0; column < pc::screen_columns; ++column) {
        const uint8_t character = cell_at(screen, row, column).character;
        text += ascii::is_printable(static_cast<char>(character)) ? static_cast<char>(character) : '.';
    }
    return text;
}

// "3-10, 20": the columns as runs.
std::string column_runs(const std::vector<int>& columns) {
    std::ostringstream text;
    for (std::size_t i = 0; i < columns.size();) {
        std::size_t last = i;
        while (last + 1 < columns.size() && columns[last + 1] == columns[last] + 1) ++last;
        if (i > 0) text << ", ";
        text << columns[i];
        if (last > i) text << "-" << columns[last];
        i = last + 1;
    }
    return text.str();
}

std::string hex(const pc::Cell& cell) {
    std::ostringstream text;
    text << std::hex << std::setfill('0') << std::setw(2) << int(cell.character) << "/" << std::setw(2)
         << int(cell.attribute);
    return text.str();
}

}  // namespace

std::string screen_difference(const pc::ScreenSnapshot& first, std::string_view first_name,
                              const pc::ScreenSnapshot& second, std::string_view second_name) {
    const int width = static_cast<int>(std::max(first_name.size(), second_name.size()));
    std::ostringstream text;
    text << std::left;
    if (first.cursor != second.cursor) {
        text << "cursor: " << std::setw(width) << first_name << " row " << int(first.cursor.row) << ", column "
             << int(first.cursor.column) << "\n        " << std::setw(width) << second_name << " row "
             << int(second.cursor.row) << ", column " << int(second.cursor.column) << "\n";
    }
    for (int row = 0; row < pc::screen_rows; ++row) {
        std::vector<int> columns;
        for (int column = 0; column < pc::screen_columns; ++column) {
            if (cell_at(first, row, column) != cell_at(second, row, column)) columns.push_back(column);
        }
        if (columns.empty()) continue;
        text << "row " << row << " differs at columns " << column_runs(columns) << "\n"
             << "  " << std::setw(width) << first_name << " |" << shown_row(first, row) << "|\n"
             << "  " << std::setw(width) << second_name << " |" << shown_row(second, row) << "|\n"
             << "  character/attribute:";
        for (std::size_t i = 0; i < columns.size() && i < cells_listed_per_row; ++i) {
            text << " column " << columns[i] << " " << hex(cell_at(first, row, columns[i])) << " against "
                 << hex(cell_at(second, row, columns[i])) << ";";
        }
        text << "\n";
    }
    return text.str();
}

}  // namespace dosbox_test
