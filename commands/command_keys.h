// SPDX-License-Identifier: MIT-0
// The viewer's commands and the scan codes that give them: the one table the
// command loop reads, the host's tests press and the DOS program's assembly
// lays out, through the C preprocessor, as its own.
#pragma once

#include "services/key_codes.h"

// Commands 0 to 12, in command-number order: each command's name and the
// name of its key in VIEWER_SCAN_CODES. F1 to F10 together are the last, the
// anchor jump, whose number is the count of these. A new command goes at the
// end of the list.
#define VIEWER_COMMANDS(X)       \
    X(scroll_left, left)         \
    X(scroll_right, right)       \
    X(go_home, home)             \
    X(go_end, end)               \
    X(quit, escape)              \
    X(page_up, page_up)          \
    X(page_down, page_down)      \
    X(line_down, down)           \
    X(line_up, up)               \
    X(print_or_save, key_t)      \
    X(find_text, key_f)          \
    X(continue_find, key_c)      \
    X(go_to_line, key_n)

#ifndef __ASSEMBLER__
#include <stdint.h>

#define VIEWER_COMMAND_NUMBER(command, key) command##_command,
enum Command : uint8_t { VIEWER_COMMANDS(VIEWER_COMMAND_NUMBER) jump_to_anchor_command };
#undef VIEWER_COMMAND_NUMBER

constexpr uint8_t command_key_count = jump_to_anchor_command;

// Each command's scan code, at its command's number.
#define VIEWER_COMMAND_KEY(command, key) scan::key,
constexpr uint8_t command_keys[] = {VIEWER_COMMANDS(VIEWER_COMMAND_KEY)};
#undef VIEWER_COMMAND_KEY
static_assert(sizeof(command_keys) == command_key_count);
#endif
