// SPDX-License-Identifier: MIT
// A text screen as plain UTF-8 text: 25 lines, each cell's byte as the
// character its code page 437 glyph shows.
#pragma once

#include "platform/pc/pc_machine.h"

#include <string>

namespace render {

// Blanks at the end of a line are dropped; every line ends with LF.
std::string screen_text(const pc::ScreenSnapshot& screen);

}  // namespace render
