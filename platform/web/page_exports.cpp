// SPDX-License-Identifier: MIT-0
// What the page's script reads of the viewer between two keys, so that it
// guesses nothing from the screen: which prompt is open and its words,
// whether the last search hit, the sideways step its swipes take, the
// characters a prompt's field takes; and the one thing it sets, the top line
// the reader comes back to from the text view, drawn as go to line draws it. None of it is a key: the viewer's own
// keys and screens stay those of the DOS program.
#include "commands/command_keys.h"
#include "commands/command_loop.h"
#include "commands/search.h"
#include "display/page_display.h"
#include "services/viewer_values.h"

extern "C" {

// The scan code of the key whose prompt takes keys (F, N or T), 0 when the
// command loop waits for a command.
uint8_t open_prompt() { return running_command < command_key_count ? command_keys[running_command] : 0; }

// The open prompt's words, as the screen shows them (the print prompt's ended
// by "$"), NUL-ended; none when no prompt is open.
const char* prompt_label() {
    switch (running_command) {
    case find_text_command: return viewer_text::find_label;
    case go_to_line_command: return viewer_text::line_number_label;
    case print_or_save_command: return viewer_text::print_prompt;
    default: return nullptr;
    }
}

uint16_t search_count() { return searches; }
bool last_search_hit() { return hit_place != no_hit; }

int16_t sideways_step() { return viewer_limit::sideways_step; }
// A field takes the characters after the first and up to the second.
uint8_t last_control_code() { return viewer_limit::last_control_code; }
uint8_t last_typed_character() { return viewer_limit::last_typed_character; }
uint8_t first_text_row() { return screen::first_text_row; }

// Only between commands. The line comes to row 1 as go to line brings it
// there, even near the end, from the first column.
void set_top_line(int16_t line) {
    const int16_t last = static_cast<int16_t>(line_entry_count() - 1);
    top_line = line < 0 ? 0 : line > last ? last : line;
    column_offset = 0;
    redraw_frame();
    draw_page();
    draw_status_line();
}
}
