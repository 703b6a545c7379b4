// SPDX-License-Identifier: MIT-0
// The page display: the banner on row 0, the text window on rows 1 to 23 and
// the status line on row 24, with the view position and the one attribute in
// force for drawing text.
#pragma once
#include <stdint.h>

#include "document/document.h"
#include "services/bios_services.h"
#include "services/viewer_values.h"

namespace screen {
#define VIEWER_SCREEN_PLACE(name, value) constexpr uint8_t name = value;
VIEWER_SCREEN_PLACES(VIEWER_SCREEN_PLACE)
#undef VIEWER_SCREEN_PLACE
constexpr uint8_t text_rows = last_text_row - first_text_row + 1;
constexpr uint8_t last_column = columns - 1;
constexpr uint8_t frame_attribute = text_attribute::bright_white_on_black;  // banner and status line
constexpr uint8_t plain_attribute = text_attribute::light_grey_on_black;
constexpr ScreenWindow text_window =
    screen_window(screen_position(first_text_row, 0), screen_position(last_text_row, last_column));
constexpr ScreenWindow status_window =
    screen_window(screen_position(status_row, 0), screen_position(status_row, last_column));
}  // namespace screen

// ViewPosition: the line on row 1 and the raw bytes skipped at each line's start.
extern int16_t top_line;
extern int16_t column_offset;

void redraw_frame();
void draw_page();
void draw_text_row(int16_t line, uint8_t row);
void draw_line(TextPosition position);
void draw_status_line();
void scroll_text_up();
void scroll_text_down();
