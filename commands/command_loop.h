// SPDX-License-Identifier: MIT-0
// The viewer's spine: start-up, the command loop and quit.
#pragma once
#include <stdint.h>

// The level down to which the loop redraws before it reads the next key; each
// level goes on into the ones after it.
enum RedrawLevel : uint8_t { home_redraw, full_redraw, status_redraw, no_redraw };
