// SPDX-License-Identifier: MIT
// A paragraph's runs set as lines of at most a given width: breaks between
// words, hard line breaks kept. A word longer than the width stands whole on
// a line of its own, which the sideways view reaches: an address, a command
// or a file's name is of no use cut. Only what shows the word again whole
// elsewhere (the title's frame, the contents) cuts it, with a mark at the end
// of each of its parts but the last; so does any text past the farthest
// column the viewer scrolls to.
#pragma once

#include "markdown/markdown_blocks.h"
#include "markdown/screen_line.h"
#include "markdown/theme.h"

#include <cstddef>
#include <optional>

namespace markdown {

enum class LongWords : bool { whole, cut };

// Each run in its style's colour, or all in one colour when one is given.
ScreenLines flowed(const Runs& runs, const Theme& theme, std::size_t width, std::optional<uint8_t> colour = {},
                   LongWords long_words = LongWords::whole);

// The widest word, the width below which flowed() lets words run past it.
std::size_t widest_word(const Runs& runs);
// The width of the runs on one line.
std::size_t natural_width(const Runs& runs);

}  // namespace markdown
