// SPDX-License-Identifier: MIT-0
// The tilde markup: colour codes, the doubled tilde, anchors and the leading
// colour code. Codes act only where document text is drawn.
#pragma once
#include <stdint.h>

#include "document/document.h"

// The one attribute in force for drawing text: colour codes change it as they
// are read, and it carries over from line to line and redraw to redraw. Light
// grey on black until the first code.
extern uint8_t current_attribute;

// If the bytes at place and place + 1 are both hex digits, current_attribute
// takes their value and the result is true; otherwise nothing changes. A
// line's CR LF ends every form, so a hex digit always has a byte after it.
bool apply_colour_code(const uint8_t* place);

bool is_hex_digit(uint8_t byte);

// The tilde rule, for a "~" just read with place on the byte after it: moves
// place to where reading goes on and tells whether the form shows one "~" in
// the current column. The tilde is never a line's last byte: its CR follows.
inline bool tilde_shows(const uint8_t*& place) {
    const uint8_t next = *place;
    if (next == text_byte_value::tilde) {  // "~~" shows one tilde
        ++place;
        return true;
    }
    if (next == text_byte_value::anchor_mark) {  // "~#" and the anchor's name show nothing
        place += 2;
        return false;
    }
    if (!is_hex_digit(next)) return true;  // any other byte: the tilde shows itself
    // A colour code shows nothing; a lone hex digit loses its tilde and is read as text.
    if (apply_colour_code(place)) place += 2;
    return false;
}

// A colour code at the very start of the text sets the document's colour.
void apply_leading_colour_code();
