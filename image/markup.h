// The tilde markup: colour codes, the doubled tilde, anchors and the leading
// colour code. Codes act only where document text is drawn.
#pragma once
#include <stdint.h>

#include "image/document.h"

// If the bytes at place and place + 1 are both hex digits, current_attribute
// takes their value and the result is true; otherwise nothing changes.
bool apply_colour_code(TextPosition place);

// The tilde rule, for a "~" read just before place. Gives the place where
// reading goes on, and whether the form shows one "~" in the current column.
struct TildeForm {
    TextPosition next;
    bool shows_tilde;
};
TildeForm read_tilde_form(TextPosition place);

// A colour code at the very start of the text sets the document's colour.
void apply_leading_colour_code();
