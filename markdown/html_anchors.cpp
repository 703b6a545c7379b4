// SPDX-License-Identifier: MIT
#include "markdown/html_reader.h"

#include "markdown/section_links.h"
#include "services/ascii.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace markdown::html_reading {

using authoring::Severity;

// The ids and names of an element, which a link may lead to.
void Reader::note_names(const HtmlNode& element) {
    for (const char* attribute : {"id", "name"})
        if (const std::string* name = element.attribute(attribute); name && !name->empty()) names_met_.push_back(*name);
}

// A block of the document's own takes the names met in it and before it
// since the block before: those of an anchor alone are the next block's.
void Reader::push_with_names_met(std::vector<Block>& out, Block block) {
    if (&out == &result_.blocks) std::ranges::move(std::exchange(names_met_, {}), std::back_inserter(block.names));
    out.push_back(std::move(block));
}

// Anchors after the last block are of the last section.
void Reader::leave_names_with_the_last_block() {
    if (!result_.blocks.empty()) std::ranges::move(names_met_, std::back_inserter(result_.blocks.back().names));
}

// A link to a place in the document: after the link's text, the name its
// address gives, which the layout makes what tells the reader how to get there.
void Reader::section_link(const HtmlNode& link, std::string_view fragment, Runs& runs) {
    std::string name = fragment_name(fragment);
    if (name.empty()) return;
    section_links_.push_back({name, place(link)});
    std::string utf8;
    text_of(link, utf8);
    const bool self_named = section_name(utf8) == section_name(name);
    runs.push_back({Style::section_link, std::move(name), false, false, self_named});
}

void Reader::warn_of_dangling_links() {
    const SectionTargets targets(result_.blocks);
    for (const SectionLink& link : section_links_) {
        if (targets.defines(link.name)) continue;
        std::string shown = link.name;
        std::ranges::replace_if(shown, [](char byte) { return static_cast<uint8_t>(byte) < ascii::first_printable; }, ' ');
        result_.findings.push_back({link.place, Severity::warning, section_link_kind,
                                    "a link to '#" + shown +
                                        "', which no heading or anchor of the document is named: its text is "
                                        "shown alone"});
    }
}

}  // namespace markdown::html_reading
