// SPDX-License-Identifier: MIT
// A Markdown document laid out for the 80x25 screen: a framed title, a
// contents block whose entries the function keys reach, and every block set
// to the width in the theme's colours.
#pragma once

#include "markdown/markdown_blocks.h"
#include "markdown/screen_line.h"
#include "markdown/section_links.h"
#include "markdown/theme.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace markdown {

constexpr std::size_t default_width = 78;
constexpr std::size_t narrowest_width = 20;
constexpr std::size_t widest_width = 80;  // the screen's

struct LayoutOptions {
    std::size_t width = default_width;
    const Theme* theme = &default_theme();
    // Every heading set with a rule, as the two top ranks are: the most room
    // a heading can take, whatever its rank turns out to be.
    bool headings_ruled = false;
};

// Where the section links of the blocks laid out lead: the document's
// targets, the place of the first block laid out among the document's
// blocks, and the volume that holds a heading outside the blocks laid out.
// Without a volume, the blocks laid out are the whole document.
struct LinkPlaces {
    const SectionTargets* targets = nullptr;
    std::size_t first = 0;
    std::function<std::string(std::size_t heading)> volume_of = {};
    // The blocks are a part of a block that volumes share: a link names the
    // volume that holds its heading, whichever that is, as no key can be
    // known to reach it from both.
    bool shared = false;
};

// A heading of the document's own, ranked among all of its headings: 0 for
// the top level its headings use, 1 for the next, 2 for all below.
struct LaidOutHeading {
    std::size_t rank;
    std::string text;  // code page 437, for the contents
};

// One of the document's blocks set to the width, each line placed at the
// Markdown line it shows.
struct LaidOutBlock {
    ScreenLines lines;
    std::optional<LaidOutHeading> heading;
};

// The blocks, ranked and anchored among themselves: their headings of the two
// top ranks that the blocks use, the first ten, get F1 to F10.
std::vector<LaidOutBlock> laid_out_blocks(std::span<const Block> blocks, const LayoutOptions& options,
                                          const LinkPlaces& links);

// The frame at the top: the title, and lines under it inside the frame (a
// subtitle, the part of a set of volumes), all in code page 437. Without a
// title there is no frame, and the lines under it stand alone.
struct TitleFrame {
    std::string title;
    std::vector<std::string> below;
    int source_line = 0;  // where the title was found in the Markdown file, if it was
};

// The frame, and the contents: the first ten headings of the two top ranks
// among the blocks, with the keys F1 to F10 that reach them.
ScreenLines opening_lines(std::span<const LaidOutBlock> blocks, const TitleFrame& frame, const LayoutOptions& options);

// The document put together: the opening lines, then the blocks one blank
// line apart, the headings that the contents lists anchored for their keys.
ScreenLines laid_out(std::span<const LaidOutBlock> blocks, const TitleFrame& frame, const LayoutOptions& options);

}  // namespace markdown
