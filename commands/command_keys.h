// SPDX-License-Identifier: MIT-0
// The viewer's commands and the scan codes that give them: the one table the
// command loop reads and the host's tests press.
#pragma once
#include <stdint.h>

#include "services/key_codes.h"

// Commands 0 to 12 by scan code; F1 to F10 together are the last, the anchor
// jump, whose number is the count of the others. A new command goes before it.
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

constexpr uint8_t command_key_count = jump_to_anchor_command;

// Each command's scan code, at its command's number.
constexpr uint8_t command_keys[] = {
    scan::left,    scan::right, scan::home,  scan::end,   scan::escape, scan::page_up, scan::page_down,
    scan::down,    scan::up,    scan::key_t, scan::key_f, scan::key_c,  scan::key_n,
};
static_assert(sizeof(command_keys) == command_key_count,
              "one scan code for each command before jump_to_anchor_command, which stays last");
