#include "commands/command_loop.h"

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

// Commands 0 to 12 by scan code; F1 to F10 together are command 13.
enum Command : uint8_t {
    scroll_left_command,
    scroll_right_command,
    go_home_command,
    go_end_command,
    quit_command,
    page_up_command,
    page_down_command,
    line_down_command,
    line_up_command,
    print_or_save_command,
    find_text_command,
    continue_find_command,
    go_to_line_command,
    jump_to_anchor_command,
};

constexpr uint8_t command_key_count = 13;
constinit const uint8_t command_keys[command_key_count] = {
    scan::left,    scan::right, scan::home,  scan::end,   scan::escape, scan::page_up, scan::page_down,
    scan::down,    scan::up,    scan::key_t, scan::key_f, scan::key_c,  scan::key_n,
};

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
constinit const CommandEntry command_entries[command_key_count] = {
    scroll_left, scroll_right, go_home, go_end, nullptr, page_up, page_down,
    line_down,   line_up,      print_or_save, find_text, continue_find, go_to_line,
};

}  // namespace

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
        level = key.command == jump_to_anchor_command ? jump_to_anchor(key.anchor_digit)
                                                      : command_entries[key.command]();
    }
    quit();
}
