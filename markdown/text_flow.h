// SPDX-License-Identifier: MIT
// A paragraph's runs set as lines of at most a given width: breaks between
// words, a word longer than the width cut with a mark at the end of each of
// its parts but the last, hard line breaks kept.
#pragma once

#include "markdown/markdown_blocks.h"
#include "markdown/screen_line.h"
#include "markdown/theme.h"

#include <cstddef>
#include <optional>

namespace markdown {

// Each run in its style's colour, or all in one colour when one is given.
ScreenLines flowed(const Runs& runs, const Theme& theme, std::size_t width, std::optional<uint8_t> colour = {});

// The widest word, the width below which flowed() cuts words.
std::size_t widest_word(const Runs& runs);
// The width of the runs on one line.
std::size_t natural_width(const Runs& runs);

}  // namespace markdown
