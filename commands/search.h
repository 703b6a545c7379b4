// SPDX-License-Identifier: MIT-0
// Anchor jumps (F1 to F10), Find (F) and Continue (C): each scans forward from
// the view to the end of the text, then wraps to the first line.
#pragma once
#include <stdint.h>

#include "commands/command_loop.h"
#include "document/document.h"

RedrawLevel jump_to_anchor(uint8_t anchor_digit);
RedrawLevel find_text();
RedrawLevel continue_find();

// A line matcher scans from a place up to line_end, the place of the CR that
// ends its line, and gives the place of its hit, or no_hit.
constexpr TextPosition no_hit = 0xFFFF;
using LineMatcher = TextPosition (*)(TextPosition place, TextPosition line_end);

// Looks for an anchor named wanted_anchor; its hit is the anchor's tilde.
extern uint8_t wanted_anchor;
TextPosition find_anchor_in_line(TextPosition place, TextPosition line_end);
// Looks for the search string without regard to the case of a to z.
TextPosition find_text_in_line(TextPosition place, TextPosition line_end);

constexpr int16_t no_hit_line = -1;

// The first scan covers line start_line from first_offset bytes into it; then
// the lines after it, then from line 0 up to and including start_line. Gives
// the line of the first hit, or no_hit_line; the matcher's place for the hit is
// left in hit_place.
int16_t search_lines(int16_t start_line, uint16_t first_offset, LineMatcher matcher);
extern TextPosition hit_place;
// How many searches have run, for the web page's module to tell a key that
// searched; it changes nothing on the screen.
extern uint16_t searches;
