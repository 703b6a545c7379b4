// SPDX-License-Identifier: MIT
#include "markdown/screen_line.h"

#include "authoring/markup_reading.h"

namespace markdown {
namespace {

using authoring::colour_code;
using authoring::is_hex_digit;
using authoring::viewer_rules::sideways_step;
using authoring::viewer_rules::widest_column_offset;

// The viewer reads no colour code after the 80th character of a line, so the
// 80th is the last that can be put back into the document's colour; the rest
// of a longer line stays in it, so that no view scrolled sideways reads a
// colour that the lines below would start in.
constexpr std::size_t last_coloured_cell = 79;
constexpr uint8_t tilde = '~';

constexpr uint8_t background(uint8_t attribute) { return attribute >> 4; }

// A view scrolled sideways to the second byte of a "~~" that the tildes after
// it lead to two hex digits would read a lone tilde and the digits as a colour
// code, in force for the lines below too.
bool cut_into_colour_code(const ScreenLine& line, std::size_t cell, std::size_t line_bytes) {
    const std::size_t second_tilde = line_bytes + 1;
    if (line.cells[cell].character != tilde || second_tilde % sideways_step != 0 ||
        second_tilde > widest_column_offset)
        return false;
    std::size_t after = cell + 1;
    while (after < line.cells.size() && line.cells[after].character == tilde) ++after;
    return after + 1 < line.cells.size() && is_hex_digit(line.cells[after].character) &&
           is_hex_digit(line.cells[after + 1].character);
}

// Trailing blanks that look like the document's own background are left out.
std::size_t shown_width(const ScreenLine& line, uint8_t document_colour) {
    std::size_t width = line.cells.size();
    while (width > 0 && line.cells[width - 1].character == blank &&
           background(line.cells[width - 1].attribute) == background(document_colour))
        --width;
    return width;
}

}  // namespace

ScreenLine& ScreenLine::put(std::string_view text, uint8_t attribute) {
    for (const char character : text) cells.push_back({static_cast<uint8_t>(character), attribute});
    return *this;
}

ScreenLine& ScreenLine::put(uint8_t character, std::size_t count, uint8_t attribute) {
    cells.insert(cells.end(), count, Cell{character, attribute});
    return *this;
}

ScreenLine& ScreenLine::put(const ScreenLine& more) {
    cells.insert(cells.end(), more.cells.begin(), more.cells.end());
    return *this;
}

ScreenLines prefixed(ScreenLines lines, const ScreenLine& first, const ScreenLine& rest) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ScreenLine line = i == 0 ? first : rest;
        line.anchor = lines[i].anchor;
        line.source_line = lines[i].source_line;
        lines[i] = line.put(lines[i]);
    }
    return lines;
}

ScreenLines indented(ScreenLines lines, std::size_t columns, uint8_t attribute) {
    ScreenLine margin;
    margin.put(blank, columns, attribute);
    return prefixed(std::move(lines), margin, margin);
}

void append(ScreenLines& lines, ScreenLines more) {
    lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

void place_at(ScreenLines& lines, int source_line) {
    for (ScreenLine& line : lines) {
        if (line.source_line == 0) line.source_line = source_line;
    }
}

std::string markup_text(const ScreenLines& lines, uint8_t document_colour) {
    std::string text = colour_code(document_colour);
    for (std::size_t line_start = 0; const ScreenLine& line : lines) {
        if (line.anchor) text += std::string("~#") + static_cast<char>(*line.anchor);
        uint8_t current = document_colour;
        const std::size_t width = shown_width(line, document_colour);
        for (std::size_t i = 0; i < width; ++i) {
            const Cell cell = line.cells[i];
            const bool closing = i >= last_coloured_cell && width > last_coloured_cell;
            const uint8_t wanted = closing ? document_colour : cell.attribute;
            const bool looks_the_same = cell.character == blank && background(wanted) == background(current);
            if (wanted != current && (closing || !looks_the_same)) {
                text += colour_code(wanted);
                current = wanted;
            }
            // A code that changes nothing moves the pair off the step.
            if (cut_into_colour_code(line, i, text.size() - line_start)) text += colour_code(current);
            text += static_cast<char>(cell.character);
            if (cell.character == tilde) text += static_cast<char>(tilde);
        }
        if (current != document_colour) text += colour_code(document_colour);
        text += "\r\n";
        line_start = text.size();
    }
    if (lines.empty()) text += "\r\n";  // the leading code on a line of its own
    return text;
}

}  // namespace markdown
