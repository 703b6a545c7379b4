// SPDX-License-Identifier: MIT-0
// Moving the view: by a line, by a page, to either end, and sideways.
#pragma once
#include "commands/command_loop.h"

// Keeps top_line from going past the last full page.
void clamp_top_line();

RedrawLevel scroll_left();
RedrawLevel scroll_right();
RedrawLevel go_home();
RedrawLevel go_end();
RedrawLevel page_up();
RedrawLevel page_down();
RedrawLevel line_down();
RedrawLevel line_up();
