// SPDX-License-Identifier: MIT
// A document too large for one program laid out as a set of volumes, each
// within the room of one: split before a heading where one falls late enough
// in a volume, else between two blocks, and a block larger than a volume
// between two of its lines. Every volume has the title, its part ("Part 2 of
// 4"), a contents block of its own headings, ranked among themselves, with
// the keys that reach them, and a closing line that names the next volume;
// a link to a section in another volume names that volume.
#pragma once

#include "authoring/text_volumes.h"
#include "markdown/screen_layout.h"
#include "markdown/section_links.h"

#include <span>
#include <vector>

namespace markdown {

std::vector<ScreenLines> volumes_of(std::span<const Block> blocks, const SectionTargets& targets,
                                    const TitleFrame& frame, const LayoutOptions& layout,
                                    const authoring::VolumeSplit& split);

}  // namespace markdown
