// SPDX-License-Identifier: MIT
// Links to the document's own sections ("[Install](#install)"), each led to
// the heading of the section that holds its target: a Markdown heading by
// GitHub's name for it, and any element by the ids and names the HTML gives
// it. Where the link stands the reader is told how to get there: the key
// that reaches the heading, else its name, and the volume that holds it when
// that is another one.
#pragma once

#include "markdown/markdown_blocks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace markdown {

// The key that jumps to an anchor named "1" to "9", or "0": F1 to F10.
std::string key_name(uint8_t anchor);

// GitHub's name for a heading of that text, in any script: the text in lower
// case, all but letters, marks, digits, "_", "-" and spaces left out, the
// spaces as hyphens. UTF-8 in and out.
std::string section_name(std::string_view text);

// The names of the headings in the order of the document, as GitHub gives
// them: a second heading of a name gets "-1" after it, a third "-2".
class SectionNames {
public:
    std::string next(std::string_view heading_text);
    // Any name made unique as next makes a heading's, as the text view makes
    // its ids; a count kept for each name spares a name given again and
    // again a search through all its earlier numbers.
    std::string unique(std::string name);

private:
    std::map<std::string, int, std::less<>> occurrences_;
};

// A link's address fragment, as written ("#%E8%AF%AD" or "#Install"), read
// as the name it gives: its %XX bytes decoded, UTF-8.
std::string fragment_name(std::string_view fragment);

// A name in lower case as a browser's script has it (JavaScript's
// toLowerCase: Unicode's full mapping), UTF-8 in and out.
std::string lowered(std::string_view name);

// The names a link may give, each with what it leads to: as written, or in
// another case; "#top", as a browser has it, and "#readme", as GitHub's page
// of a project has it, lead to the document's start where nothing of the
// document has that name.
template <typename Target>
class LinkNames {
public:
    // The first place a name is given is the one it leads to.
    void add(const std::string& name, const Target& target) {
        names_.emplace(name, target);
        names_.emplace(lowered(name), target);
    }
    // The name's target, else start for "top" and "readme", else none.
    const Target* find(std::string_view name, const Target& start) const {
        if (const auto at = names_.find(name); at != names_.end()) return &at->second;
        const std::string lower = lowered(name);
        if (const auto at = names_.find(lower); at != names_.end()) return &at->second;
        return lower == "top" || lower == "readme" ? &start : nullptr;
    }

private:
    std::map<std::string, Target, std::less<>> names_;
};

// What "#top" and "#readme" lead to in the blocks laid out.
inline constexpr std::size_t document_start = std::numeric_limits<std::size_t>::max();

// Every name the blocks define (Block::names), each with the heading of the
// section it stands in: a heading's own, an element's, that of the heading
// before it.
class SectionTargets {
public:
    explicit SectionTargets(const std::vector<Block>& blocks);

    // Whether some block defines the name, as written or in lower case.
    bool defines(std::string_view name) const;
    // The heading (its index among the blocks) that a link to the name leads
    // to, or document_start; none for a name defined before every heading,
    // or defined nowhere.
    std::optional<std::size_t> heading_of(std::string_view name) const;
    // The heading's text, for a link that names it.
    const std::string& heading_text(std::size_t heading) const;

private:
    const std::optional<std::size_t>* found(std::string_view name) const;

    LinkNames<std::optional<std::size_t>> headings_;
    std::map<std::size_t, std::string> texts_;
};

// Where the heading a link leads to stands, seen from the link: the key that
// reaches it there, or the volume that holds it when that is another one.
struct LinkTarget {
    std::optional<uint8_t> anchor;  // "1" to "0" for F1 to F10
    std::string volume;             // "MANUAL2.EXE"; empty in the text the link is in
    bool home = false;              // the first page of the text the link is in: the document's start
};

// The heading's place (its index among the document's blocks), seen from the blocks laid out.
using TargetOf = std::function<LinkTarget(std::size_t heading)>;

// Each section link of the blocks made what it tells the reader, after the
// link's text: " (F3)", ' "Install"' where no key reaches it (nothing more
// when the link's text is its name already), ' "Install" (MANUAL2.EXE)' in
// another volume, " (Home)" to the document's start; nothing for a link that
// leads to no heading.
void name_section_links(Block& block, const SectionTargets& targets, const TargetOf& target_of);
bool holds_section_links(const Block& block);

}  // namespace markdown
