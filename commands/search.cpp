// SPDX-License-Identifier: MIT-0
#include "commands/search.h"

#include "commands/status_prompt.h"
#include "display/page_display.h"
#include "input/field_editor.h"
#include "services/key_codes.h"
#include "services/text_scan.h"
#include "services/viewer_values.h"

namespace {

using viewer_limit::search_cells;
constinit InputField<search_cells> search_field;
uint16_t search_length = 0;

constexpr uint8_t case_bit = 0x20;

uint8_t folded(uint8_t byte) { return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - case_bit) : byte; }

// Kept out of line: Find and Continue share one copy.
[[gnu::noinline]] RedrawLevel find_from(int16_t start_line, uint16_t first_offset) {
    const int16_t line = search_lines(start_line, first_offset, find_text_in_line);
    if (line != no_hit_line) {
        top_line = line;
        column_offset = 0;
    }
    return full_redraw;
}

}  // namespace

TextPosition hit_place = 0;
uint16_t searches = 0;

int16_t search_lines(int16_t start_line, uint16_t first_offset, LineMatcher matcher) {
    ++searches;
    // Line N - 1 starts at the end of the text and holds nothing to find: the
    // walk goes from line N - 2 on to line 0.
    const int16_t end_line = line_entry_count() - 1;
    // One walk of N + 1 lines: the start line from the first place, the lines
    // after it, then from line 0 up to and including the start line. (With the
    // start line at N - 1 or N, the walk starts at line 0; the lines it comes
    // to twice hold no more the second time.)
    int16_t line = start_line;
    for (int16_t count = static_cast<int16_t>(end_line + 2); count > 0; --count, ++line, first_offset = 0) {
        if (line >= end_line) {
            line = 0;
            first_offset = 0;
        }
        const TextPosition start = line_start(line);
        const TextPosition end = line_end(line);
        // A first place past the line's CR covers nothing, however far past.
        if (first_offset > end - start) continue;
        hit_place = matcher(static_cast<TextPosition>(start + first_offset), end);
        if (hit_place != no_hit) return line;
    }
    return no_hit_line;
}

uint8_t wanted_anchor = 0;

TextPosition find_anchor_in_line(TextPosition place, TextPosition line_end) {
    const uint8_t* const text = document_text();
    const uint8_t* const end = text + line_end;  // the CR
    for (const uint8_t* next = text + place; (next = find_byte(next, end, text_byte_value::tilde)) != end;) {
        if (++next == end) return no_hit;
        if (*next++ != text_byte_value::anchor_mark) continue;  // "~~" and "~x" are passed
        if (next == end) return no_hit;
        if (*next == wanted_anchor) return static_cast<TextPosition>(next - 2 - text);
        // A name that is not the digit is examined again, so "~#~#3" holds an anchor 3.
    }
    return no_hit;
}

TextPosition find_text_in_line(TextPosition place, TextPosition line_end) {
    const uint8_t* const text = document_text();
    const uint8_t* const wanted = search_field.chars;
    const uint8_t* const end = text + line_end;  // the CR
    // Bit 5 is what folding a to z takes off: a candidate's byte has all of
    // wanted[0]'s bits but that one; it is then compared in full.
    for (const uint8_t* candidate = text + place;
         (candidate = find_byte_with_bit_5(candidate, end, wanted[0] | case_bit)) != end; ++candidate) {
        for (uint16_t i = 0; folded(candidate[i]) == wanted[i];) {
            if (++i >= search_length) return static_cast<TextPosition>(candidate - text);
            // No later candidate could fit before this CR either.
            if (candidate + i == end) return no_hit;
        }
    }
    return no_hit;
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
    show_status_prompt(viewer_text::find_label, screen::find_field_column);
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
