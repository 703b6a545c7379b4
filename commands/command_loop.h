// SPDX-License-Identifier: MIT-0
// The viewer's spine: start-up, the command loop and quit.
#pragma once
#include <stdint.h>

// The level down to which the loop redraws before it reads the next key; each
// level goes on into the ones after it.
enum RedrawLevel : uint8_t { home_redraw, full_redraw, status_redraw, no_redraw };

// The command being run, no_command between commands: the web page's
// module tells from it which prompt a key read is for, as a command reads
// keys only in its prompt. It changes nothing on the screen.
constexpr uint8_t no_command = 0xFF;
extern uint8_t running_command;
