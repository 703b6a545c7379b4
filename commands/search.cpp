#include "commands/search.h"

#include "commands/status_prompt.h"
#include "display/page_display.h"
#include "input/field_editor.h"
#include "services/key_codes.h"

namespace {

constexpr uint8_t search_cells = 63;  // a string takes at most 62: one cell stays NUL
constinit InputField<search_cells> search_field;
uint16_t search_length = 0;
constexpr char find_prompt[] = "Enter string:";
constexpr uint8_t field_column = 15;

constexpr uint8_t case_bit = 0x20;

uint8_t folded(uint8_t byte) { return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - case_bit) : byte; }

// Where line's content ends: its first CR, or the end of the text.
TextPosition line_end(TextPosition start) {
    while (text_byte(start) != text_byte_value::cr) ++start;
    return start;
}

RedrawLevel find_from(int16_t start_line, uint16_t first_offset) {
    const int16_t line = search_lines(start_line, first_offset, find_text_in_line);
    if (line != no_hit_line) {
        top_line = line;
        column_offset = 0;
    }
    return full_redraw;
}

}  // namespace

TextPosition hit_place = 0;

int16_t search_lines(int16_t start_line, uint16_t first_offset, LineMatcher matcher) {
    const int16_t last_line = line_entry_count() - 1;
    // One walk of N + 1 lines: the start line from the first place, the lines
    // after it, then from line 0 up to and including the start line. (With the
    // start line past the end, line 0 comes twice; the second scan finds no
    // more than the first.)
    int16_t line = start_line;
    for (int16_t count = static_cast<int16_t>(last_line + 2); count > 0; --count, ++line, first_offset = 0) {
        if (line > last_line) {
            line = 0;
            first_offset = 0;
        }
        const TextPosition start = line_start(line);
        const TextPosition first_place = static_cast<TextPosition>(start + first_offset);
        // A first place past the line's CR covers nothing.
        if (first_offset != 0 && first_place > line_end(start)) continue;
        hit_place = matcher(first_place);
        if (hit_place != no_hit) return line;
    }
    return no_hit_line;
}

uint8_t wanted_anchor = 0;

TextPosition find_anchor_in_line(TextPosition place) {
    for (;;) {
        uint8_t byte = text_byte(place++);
        if (byte == text_byte_value::cr) return no_hit;
        // A name that is not the digit is examined again, so "~#~#3" holds an anchor 3.
        while (byte == text_byte_value::tilde) {
            byte = text_byte(place++);
            if (byte == text_byte_value::cr) return no_hit;
            if (byte != text_byte_value::anchor_mark) break;  // "~~" and "~x" are passed
            byte = text_byte(place++);
            if (byte == text_byte_value::cr) return no_hit;
            if (byte == wanted_anchor) return static_cast<TextPosition>(place - 3);
        }
    }
}

TextPosition find_text_in_line(TextPosition place) {
    const uint8_t* wanted = search_field.chars;
    for (;; ++place) {
        const uint8_t byte = text_byte(place);
        if (byte == text_byte_value::cr) return no_hit;
        if (folded(byte) != wanted[0]) continue;
        for (uint16_t i = 1;; ++i) {
            if (i >= search_length) return place;
            const uint8_t next = text_byte(static_cast<TextPosition>(place + i));
            // No later candidate could fit before this CR either.
            if (next == text_byte_value::cr) return no_hit;
            if (folded(next) != wanted[i]) break;
        }
    }
}

RedrawLevel jump_to_anchor(uint8_t anchor_digit) {
    wanted_anchor = anchor_digit;
    const int16_t line = search_lines(top_line, column_offset + 1, find_anchor_in_line);
    if (line != no_hit_line) {
        // The anchor's line comes to the top, every line drawn from the tilde's offset.
        column_offset = static_cast<int16_t>(hit_place - line_start(line));
        top_line = line;
    }
    return full_redraw;
}

RedrawLevel find_text() {
    show_status_prompt(find_prompt, field_column);
    if (key_character(edit_field(search_field)) != character::enter) return full_redraw;
    uint8_t* cells = search_field.chars;
    if (cells[0] == 0) return full_redraw;
    uint8_t length = 0;
    while (length < search_cells && cells[length] != 0) ++length;
    if (length == search_cells) return full_redraw;  // every cell taken: refused
    search_length = length;
    for (uint8_t i = 0; i < length; ++i) cells[i] = folded(cells[i]);
    return find_from(top_line, column_offset + 1);
}

RedrawLevel continue_find() { return find_from(top_line + 1, 0); }
