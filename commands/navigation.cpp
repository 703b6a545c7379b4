// SPDX-License-Identifier: MIT-0
#include "commands/navigation.h"

#include "display/page_display.h"
#include "services/viewer_values.h"

namespace {
using namespace viewer_limit;

int16_t last_page_top() { return line_entry_count() - last_page_back; }
}  // namespace

void clamp_top_line() {
    if (top_line < 0) {
        top_line = 0;
        return;
    }
    if (line_entry_count() <= fitting_entry_count) {
        top_line = 0;
        return;
    }
    if (top_line > last_page_top()) top_line = last_page_top();
}

RedrawLevel scroll_left() {
    column_offset -= sideways_step;
    if (column_offset < 0) column_offset = 0;
    return full_redraw;
}

RedrawLevel scroll_right() {
    column_offset += sideways_step;
    if (column_offset >= widest_column_offset) column_offset = widest_column_offset;
    return full_redraw;
}

RedrawLevel go_home() {
    column_offset = 0;
    top_line = 0;
    return home_redraw;
}

RedrawLevel go_end() {
    column_offset = 0;
    top_line = last_page_top();
    clamp_top_line();
    return full_redraw;
}

RedrawLevel page_up() {
    if (top_line == 0) return no_redraw;
    top_line -= page_step;
    clamp_top_line();
    return full_redraw;
}

RedrawLevel page_down() {
    top_line += page_step;
    clamp_top_line();
    return full_redraw;
}

// One BIOS scroll moves the other 22 rows; only the uncovered row is drawn.
RedrawLevel line_down() {
    if (line_entry_count() <= fitting_entry_count || top_line >= last_page_top()) return status_redraw;
    ++top_line;
    scroll_text_up();
    draw_text_row(top_line + screen::text_rows - 1, screen::last_text_row);
    return status_redraw;
}

RedrawLevel line_up() {
    if (top_line == 0) return no_redraw;
    --top_line;
    scroll_text_down();
    draw_text_row(top_line, screen::first_text_row);
    return status_redraw;
}
