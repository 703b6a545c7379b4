// SPDX-License-Identifier: MIT-0
// The prompts of go to line and find write over the status row through the
// BIOS teletype: a CR takes the cursor from column 79 to column 0, the label
// and blanks fill columns 0 to 78, so nothing wraps or scrolls and every cell
// keeps the status row's attribute (column 79 keeps its blank).
#pragma once
#include <stdint.h>

#include "display/page_display.h"

// Writes CR, the label (NUL-terminated) and blanks up to column 78, then puts
// the cursor where the prompt's field begins. The blanks are counted rather
// than stored: the same 79 cells for less room in the image.
void show_status_prompt(const char* label, uint8_t field_column);
