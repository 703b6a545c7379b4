// SPDX-License-Identifier: MIT-0
#include "commands/command_loop.h"

#include "commands/command_keys.h"
#include "commands/go_to_line.h"
#include "commands/navigation.h"
#include "commands/print_or_save.h"
#include "commands/search.h"
#include "commands/viewer_main.h"
#include "display/page_display.h"
#include "document/markup.h"
#include "services/bios_services.h"
#include "services/key_codes.h"

namespace {

constexpr uint8_t f1_to_digit = 0x0A;  // F1 (0x3B) less this is "1"

struct CommandKey {
    uint8_t command;
    uint8_t anchor_digit;
};

// Waits until a key with a command comes; the character code plays no part.
CommandKey read_command_key() {
    for (;;) {
        const uint8_t scan_code = key_scan_code(bios_read_key());
        for (uint8_t command = 0; command < command_key_count; ++command) {
            if (command_keys[command] == scan_code) return {command, 0};
        }
        if (scan_code >= scan::f1 && scan_code <= scan::f10) {
            uint8_t digit = scan_code - f1_to_digit;
            if (digit == '9' + 1) digit = '0';  // F10
            return {jump_to_anchor_command, digit};
        }
    }
}

// Row 24 is blanked and the cursor left at the start of row 23; the page stays.
void quit() {
    bios_scroll_down(0, screen::plain_attribute, screen::status_window);
    bios_set_cursor(screen_position(screen::last_text_row, 0));
}

// The commands' entry points by command number; quit leaves the loop instead.
using CommandEntry = RedrawLevel (*)();
constinit const CommandEntry command_entries[] = {
    scroll_left, scroll_right, go_home, go_end, nullptr, page_up, page_down,
    line_down,   line_up,      print_or_save, find_text, continue_find, go_to_line,
};
static_assert(sizeof(command_entries) / sizeof(command_entries[0]) == command_key_count,
              "one entry point for each command before jump_to_anchor_command, at its number");

}  // namespace

uint8_t running_command = no_command;

extern "C" void viewer_main() {
    top_line = 0;
    RedrawLevel level = home_redraw;
    for (;;) {
        if (level <= home_redraw) apply_leading_colour_code();
        if (level <= full_redraw) {
            redraw_frame();
            draw_page();
        }
        if (level <= status_redraw) draw_status_line();
        const CommandKey key = read_command_key();
        if (key.command == quit_command) break;
        running_command = key.command;
        level = key.command == jump_to_anchor_command ? jump_to_anchor(key.anchor_digit)
                                                      : command_entries[key.command]();
        running_command = no_command;
    }
    quit();
}
