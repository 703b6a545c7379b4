// SPDX-License-Identifier: MIT
// How the viewer reads a line of markup: the forms of the tilde rule, and what
// a row shows of the line from a column offset on, in which colours. The lint
// reasons with this; the tests hold it to the viewer's own screens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace authoring {

namespace viewer_rules {
constexpr std::size_t shown_columns = 80;        // a row shows at most this many characters of a line
constexpr std::size_t sideways_step = 20;        // Left and Right move the column offset this far
constexpr std::size_t widest_column_offset = 1020;
constexpr uint8_t plain_attribute = 0x07;       // before any colour code
}  // namespace viewer_rules

enum class FormKind {
    shown,          // one character in one column: the byte itself, or "~" for "~~" and a lone tilde
    colour_code,    // "~" and two hex digits
    anchor,         // "~#" and its name
    dropped_tilde,  // "~" before one hex digit: the tilde vanishes, the digit is read as text
};

struct MarkupForm {
    FormKind kind;
    std::size_t place;   // of its first byte in the line
    std::size_t length;  // bytes taken
    uint8_t value;       // the character shown, the attribute set or the anchor's name
    bool named = true;   // an anchor whose name is in the line, not its end
};

// The forms of a line's content (the bytes before its CR), read from a place on.
std::vector<MarkupForm> read_forms(std::span<const uint8_t> line, std::size_t from = 0);

struct DrawnCell {
    uint8_t character;
    uint8_t attribute;
    std::size_t place;  // of the byte that gave it
};

struct DrawnRow {
    std::vector<DrawnCell> cells;
    uint8_t attribute_after;                // in force for what is drawn next
    std::optional<MarkupForm> last_code;  // the last colour code read, if any
};

// What a row shows of the line with the view column_offset bytes in, starting
// in the given attribute: nothing when the line ends within the offset; at most
// 80 characters, and no code after the 80th is read.
DrawnRow draw_row(std::span<const uint8_t> line, uint8_t attribute, std::size_t column_offset);

bool is_hex_digit(uint8_t byte);

// The code that sets the attribute, as a writer of markup puts it: "~1F".
std::string colour_code(uint8_t attribute);

// The colour a code at the very start of a text gives the whole window, if it opens with one.
std::optional<uint8_t> leading_colour(std::span<const uint8_t> text);

}  // namespace authoring
